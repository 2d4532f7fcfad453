/*
 * Compares two screens by what their mode puts on show, and looks for blinking cells in text mode.
 */
#include <algorithm>
#include <cstring>

#include "console/screen.h"

namespace console {

bool sameVisibleScreen(const Screen& a, const Screen& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == ScreenMode::Text) {
    // Cells are two bytes without padding: one memcmp per poll of a busy loop.
    static_assert(sizeof(Cell) == 2);
    return a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol &&
           a.cursorVisible == b.cursorVisible &&
           std::memcmp(a.cells.data(), b.cells.data(), sizeof a.cells) == 0;
  }
  // The palette counts as well as the pixels, since the same pixel values look different under
  // another; cells and cursor are left out.
  if (a.mode == ScreenMode::Graphics320x200) return a.video == b.video && a.dac == b.dac;
  return true;
}

bool hasBlinkingText(const Screen& screen) {
  return screen.mode == ScreenMode::Text && std::any_of(screen.cells.begin(), screen.cells.end(),
                                                        [](const Cell& c) { return c.blinks(); });
}

}  // namespace console
