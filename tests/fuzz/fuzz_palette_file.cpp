// Any palette file: 768 numbers or one of the machine's run-time errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "console/files/palette_file.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzFile file("pal", data, size);
  try {
    console::readPaletteFile(file.path());
  } catch (const console::RuntimeError& e) {
    if (e.code != console::RuntimeErrorCode::InputPastEnd &&
        e.code != console::RuntimeErrorCode::BadFileFormat)
      std::abort();
  }
  return 0;
}
