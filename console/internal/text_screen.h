// The rules of text output on the 80x25 screen: the fit rule, the cursor
// past the end of a row, line ends and the scrolling of rows 1 to 24.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/screen.h"

namespace console {

// Where a line being typed begins. It moves up a row each time the line
// scrolls the view, and may then lie above row 1.
struct FieldStart {
  int row;
  int col;
};

class TextScreen {
 public:
  explicit TextScreen(Screen& screen) : s_(screen) {}
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  void clear();
  // Writes one item under the fit rule: an item longer than what is left of
  // the row starts on the next row, unless the cursor is in column 1.
  void printItem(std::string_view bytes, int color);
  void putChar(std::uint8_t ch, int color);
  void lineEnd();

  // Shows a line being typed in place from `start`, running on over the
  // following rows: a line that would pass row 24 scrolls the view first,
  // and the cells of an older, longer version (`shownLength`) are blanked.
  // The cursor goes to `cursor` characters into the line; at the end of a
  // line that fills its last row it stands past the end of that row.
  void showField(FieldStart& start, std::string_view text, std::size_t shownLength,
                 std::size_t cursor, int color);

 private:
  void scroll();
  Screen& s_;
};

}  // namespace console
