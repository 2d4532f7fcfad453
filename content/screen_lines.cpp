/*
 * Prints lines in the order given, moving to each row first, so rows may be skipped.
 */
#include "content/screen_lines.h"

namespace content {

void printLines(console::Console& con, std::span<const ScreenLine> lines) {
  for (const ScreenLine& line : lines) {
    con.locate(line.row, 1);
    con.printText(line.text);
  }
}

}  // namespace content
