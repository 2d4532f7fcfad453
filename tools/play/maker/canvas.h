// A text screen to compose animation frames on: cells of a code page 437
// byte and a text colour, with drawing clipped to the 80x25 screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace maker {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t color = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A picture of a few rows: the glyphs in UTF-8 and, code point for code
// point, a colour digit (hex 0-f) or a blank where the picture is see-through.
struct Sprite {
  std::vector<std::string_view> glyphs;
  std::vector<std::string_view> colors;
};

class Canvas {
 public:
  void clear() { cells_.fill(Cell{}); }
  // UTF-8 text from (row, col); cells off the screen are left out.
  void text(int row, int col, int color, std::string_view utf8);
  // The same glyph `count` times.
  void repeat(int row, int col, int color, std::string_view utf8Glyph, int count);
  void sprite(int row, int col, const Sprite& sprite);
  void put(int row, int col, Cell cell);

  // A blank always reads as colour 7: its colour cannot be seen.
  Cell at(int row, int col) const;

 private:
  std::array<Cell, console::kRows * console::kCols> cells_{};
};

// Code page 437 bytes of UTF-8 text; throws std::invalid_argument for a
// character the code page lacks.
std::string screenBytes(std::string_view utf8);

}  // namespace maker
