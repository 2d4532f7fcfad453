#include "text_screen.h"

#include <algorithm>

namespace console {

void TextScreen::clear() {
  s_.cells.fill(Cell{});
  s_.cursorRow = 1;
  s_.cursorCol = 1;
}

void TextScreen::printItem(std::string_view bytes, int color) {
  const int left = kCols - s_.cursorCol + 1;
  if (static_cast<int>(bytes.size()) > left && s_.cursorCol != 1) lineEnd();
  for (char c : bytes) putChar(static_cast<std::uint8_t>(c), color);
}

void TextScreen::putChar(std::uint8_t ch, int color) {
  if (s_.cursorCol > kCols) lineEnd();
  s_.at(s_.cursorRow, s_.cursorCol) = Cell{ch, static_cast<std::uint8_t>(color)};
  ++s_.cursorCol;
}

void TextScreen::lineEnd() {
  s_.cursorCol = 1;
  if (s_.cursorRow >= kScrollRows) {
    scroll();
    s_.cursorRow = kScrollRows;
  } else {
    ++s_.cursorRow;
  }
}

void TextScreen::scroll() {
  auto first = s_.cells.begin();
  std::copy(first + kCols, first + kScrollRows * kCols, first);
  std::fill(first + (kScrollRows - 1) * kCols, first + kScrollRows * kCols, Cell{});
}

}  // namespace console
