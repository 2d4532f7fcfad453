// The lines of a screen that stand at the start of their rows, and the one
// printer of them that every screen uses.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "console/console.h"

namespace content {

struct ScreenLine {
  int row;
  std::string_view text;  // code page 437, shown in the chosen language
};

// Each text from column 1 of its row, as a whole line (with a line end), in
// the chosen language.
void printLines(console::Console& con, std::span<const ScreenLine> lines);
inline void printLines(console::Console& con, std::initializer_list<ScreenLine> lines) {
  printLines(con, std::span<const ScreenLine>(lines.begin(), lines.size()));
}

}  // namespace content
