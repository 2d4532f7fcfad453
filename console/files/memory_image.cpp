/*
 * Loads a block of bytes into video memory in two reads, header and then data, with the target
 * range checked between them. The copy is the last step, so a failure at any earlier one leaves
 * the screen untouched.
 */
#include "console/files/memory_image.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/files/data_file.h"
#include "console/program_end.h"
#include "console/screen.h"

namespace console {

namespace {

constexpr std::size_t kHeaderBytes = 7;
constexpr long kVideoStart = long{kVideoSegment} * 16;
constexpr long kVideoEnd = kVideoStart + kVideoBytes;

[[noreturn]] void badFormat() { throw RuntimeError{RuntimeErrorCode::BadFileFormat}; }

std::uint16_t word(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

}  // namespace

void loadMemoryImage(const std::string& path, std::span<std::uint8_t, kVideoBytes> videoMemory,
                     WhileBusy whileBusy) {
  DataFile file(path, std::move(whileBusy));
  std::array<std::uint8_t, kHeaderBytes> raw{};
  if (file.read(raw.data(), raw.size()) != raw.size()) badFormat();
  const MemoryImageHeader header{raw[0], word(&raw[1]), word(&raw[3]), word(&raw[5])};

  // Different pairs can name the same byte: A000h:0010h and A001h:0000h both give A0010h, which is
  // index 16 of videoMemory. The sum is made in long because it does not fit in 16 bits.
  const long start = long{header.segment} * 16 + header.offset;
  if (start < kVideoStart || start + header.length > kVideoEnd) badFormat();

  // Read everything before writing, so a short file leaves the screen as it was.
  std::vector<std::uint8_t> data(header.length);
  if (file.read(data.data(), data.size()) != data.size()) badFormat();
  std::copy(data.begin(), data.end(), videoMemory.begin() + (start - kVideoStart));
}

}  // namespace console
