#include "graphics_view.h"

#include <curses.h>

namespace terminal {

void drawGraphics(const console::Screen& /*screen*/, const GraphicsTarget& target) {
  cchar_t blank;
  const wchar_t space[] = {L' ', L'\0'};
  setcchar(&blank, space, A_NORMAL, target.blackPair, nullptr);
  for (int y = 0; y < target.rows; ++y) {
    for (int x = 0; x < target.cols; ++x) mvwadd_wch(stdscr, y, x, &blank);
  }
}

}  // namespace terminal
