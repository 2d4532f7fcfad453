// Any pair of picture files through the whole loader on a console: the
// picture and its palette are set, or a run-time error of the machine
// stops it; the DAC holds only six-bit components either way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "content/picture.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/support/null_platform.h"

// The first two bytes give the length of the palette file; the rest after
// it is the picture file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t paletteSize = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
  // The loader adds the extensions to one base name.
  const FuzzFile pal("loader", data + 2, paletteSize, ".pal");
  const FuzzFile kuv("loader", data + 2 + paletteSize, size - 2 - paletteSize, ".kuv");
  grilli::test::NullPlatform world;
  console::Console con(world, {"FUZZ"});
  con.setScreenMode(console::ScreenMode::Graphics320x200);
  try {
    content::PictureLoader(con, FuzzFile::base("loader"));
  } catch (const console::RuntimeError&) {
  }
  for (std::uint8_t c : con.screen().dac) {
    if (c > 63) std::abort();
  }
  return 0;
}
