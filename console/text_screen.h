// The rules of text output on the 80x25 screen: the fit rule, the cursor
// past the end of a row, line ends and the scrolling of rows 1 to 24.
#pragma once

#include <string_view>

#include "screen.h"

namespace console {

class TextScreen {
 public:
  explicit TextScreen(Screen& screen) : s_(screen) {}

  void clear();
  // Writes one item under the fit rule: an item longer than what is left of
  // the row starts on the next row, unless the cursor is in column 1.
  void printItem(std::string_view bytes, int color);
  void putChar(std::uint8_t ch, int color);
  void lineEnd();

 private:
  void scroll();
  Screen& s_;
};

}  // namespace console
