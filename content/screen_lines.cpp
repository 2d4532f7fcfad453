/*
 * Prints translated texts, each at its own row.
 */
#include "content/screen_lines.h"

#include "language/catalogue.h"

namespace content {

void printLines(console::Console& con, std::span<const ScreenLine> lines) {
  for (const ScreenLine& line : lines) {
    // Placed anew each time, so rows may skip.
    con.locate(line.row, 1);
    con.printText(language::tr(line.text));
  }
}

}  // namespace content
