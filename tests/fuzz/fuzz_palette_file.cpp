// Any palette file: 768 numbers or one of the machine's run-time errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_file.h"
#include "palette_file.h"
#include "program_end.h"
#include "runtime_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzFile("pal", data, size);
  try {
    console::readPaletteFile(path);
  } catch (const console::RuntimeError& e) {
    if (e.code != console::errors::kInputPastEnd && e.code != console::errors::kBadFileFormat)
      std::abort();
  }
  return 0;
}
