// Any memory-image file: the data land inside the 64000-byte screen or the
// load is refused with "Bad file format", and nothing is written outside.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "console/console.h"
#include "console/files/memory_image.h"
#include "console/screen.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file("kuv", data, size);
  // Guard bytes on both sides of the screen catch a stray write even where
  // the sanitizer would not.
  static std::array<std::uint8_t, console::kVideoBytes + 2048> memory;
  memory.fill(0xA5);
  const std::span<std::uint8_t, console::kVideoBytes> screen(memory.data() + 1024,
                                                             console::kVideoBytes);
  try {
    console::loadMemoryImage(file.path(), screen);
  } catch (const console::RuntimeError& e) {
    if (e.code != console::RuntimeErrorCode::BadFileFormat) std::abort();
  }
  for (std::size_t i = 0; i < 1024; ++i) {
    if (memory[i] != 0xA5 || memory[memory.size() - 1 - i] != 0xA5) std::abort();
  }
  return 0;
}
