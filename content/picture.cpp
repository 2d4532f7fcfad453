#include "content/picture.h"

#include <string>
#include <vector>

namespace content {

void PictureLoader(console::Console& con, std::string_view baseName) {
  const std::string base(baseName);

  // All 256 colours black first, so nothing drawn is seen before its colours.
  con.portOut(console::kDacWriteIndexPort, 0);
  for (int i = 0; i < console::kPaletteBytes; ++i) con.portOut(console::kDacDataPort, 0);

  // The palette file is closed again before the picture file is opened.
  const std::vector<std::int16_t> palette =
      con.inputFileNumbers(base + ".pal", console::kPaletteBytes);

  con.loadMemoryImage(base + ".kuv");

  con.portOut(console::kDacWriteIndexPort, 0);
  for (const std::int16_t entry : palette) con.portOut(console::kDacDataPort, entry & 0xFF);
}

}  // namespace content
