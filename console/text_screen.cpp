/*
 * Keeps cells and cursor in step while text is written. Column kCols + 1 means that the row is
 * full and the line end still owed: the next character pays it, so filling a row does not scroll
 * by itself. Line ends and fields that grow too long share one scroll, which leaves the bottom row
 * alone.
 */
#include "console/internal/text_screen.h"

#include <algorithm>

namespace console {

void TextScreen::clear() {
  s_.cells.fill(Cell{});
  s_.cursorRow = 1;
  s_.cursorCol = 1;
}

void TextScreen::printItem(std::string_view bytes, int color) {
  // Column 78 leaves 3 cells; a full row, with the cursor in column 81, leaves 0.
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

namespace {

constexpr int kViewCells = kScrollRows * kCols;  // the scrolling rows
constexpr int kScreenCells = kRows * kCols;

}  // namespace

void TextScreen::showField(FieldStart& start, std::string_view text, std::size_t shownLength,
                           std::size_t cursor, int color) {
  // Cells counted from the top left; a field that scrolled up starts above it.
  int base = (start.row - 1) * kCols + (start.col - 1);
  const int length = static_cast<int>(text.size());
  // A field of 20 from row 24, column 71 has base 1910 and would end at 1930, past 1920: one
  // scroll makes base 1830 and the start row 23. A field that starts on row 25 never scrolls.
  while (base < kViewCells && base + length > kViewCells) {
    scroll();
    base -= kCols;
    --start.row;
  }
  auto put = [&](int cell, std::uint8_t ch) {
    if (cell < 0 || cell >= kScreenCells) return;
    s_.cells[static_cast<std::size_t>(cell)] = Cell{ch, static_cast<std::uint8_t>(color)};
  };
  for (int i = 0; i < length; ++i) {
    put(base + i, static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]));
  }
  // Blanks the rest of a longer earlier text: 9 characters with `shownLength` 12 clear 3 cells.
  for (int i = length; i < static_cast<int>(shownLength); ++i) put(base + i, ' ');
  const int at = std::min(base + static_cast<int>(cursor), kScreenCells - 1);
  // 80 characters from cell 0 put `at` at 80, which is shown as row 1, column 81, not row 2,
  // column 1.
  if (at > base && at % kCols == 0 && cursor == text.size()) {
    s_.cursorRow = at / kCols;
    s_.cursorCol = kCols + 1;
  } else {
    s_.cursorRow = at / kCols + 1;
    s_.cursorCol = at % kCols + 1;
  }
}

void TextScreen::scroll() {
  auto first = s_.cells.begin();
  std::copy(first + kCols, first + kScrollRows * kCols, first);
  std::fill(first + (kScrollRows - 1) * kCols, first + kScrollRows * kCols, Cell{});
}

}  // namespace console
