// A memory-image file: a 7-byte header (type marker, target segment, target
// offset, data length; little-endian) and the data that go to segment:offset.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/files/data_file.h"
#include "console/screen.h"

namespace console {

struct MemoryImageHeader {
  std::uint8_t marker;  // FDh in files of this kind; never looked at
  std::uint16_t segment;
  std::uint16_t offset;
  std::uint16_t length;
};

inline constexpr std::uint16_t kVideoSegment = 0xA000;

// Copies the file's data to where its header says. Only the 64000 bytes of
// the 320x200 screen at A000h:0000h exist here: a header that names memory
// outside them, a header cut short, or data shorter than the header's length
// are "Bad file format", and then nothing is written.
void loadMemoryImage(const std::string& path, std::span<std::uint8_t, kVideoBytes> videoMemory,
                     WhileBusy whileBusy = {});

}  // namespace console
