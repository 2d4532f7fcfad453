/*
 * Draws text, repeated glyphs and sprites into a grid of cells, all by way of put, which does the
 * clipping. UTF-8 is first turned into code page 437 bytes, so that one byte fills one column.
 * Reading back through at evens out blanks, so that two blanks stored with different colours
 * compare equal.
 */
#include "tools/play/maker/canvas.h"

#include <optional>
#include <stdexcept>

#include "console/cp437.h"

namespace maker {

std::string screenBytes(std::string_view utf8) {
  std::optional<std::string> bytes = cp437::fromUtf8Exactly(utf8);
  if (!bytes) throw std::invalid_argument("no code page 437 byte in: " + std::string(utf8));
  return *std::move(bytes);
}

void Canvas::put(int row, int col, Cell cell) {
  // Cells off the screen are dropped in silence, so a picture can slide in from the edge: a
  // three-column sprite at column -1 shows only its last column.
  if (row < 1 || row > console::kRows || col < 1 || col > console::kCols) return;
  cells_[static_cast<std::size_t>((row - 1) * console::kCols + col - 1)] = cell;
}

Cell Canvas::at(int row, int col) const {
  // The caller must keep to rows 1-25 and columns 1-80; (2, 1) is index 80.
  const Cell c = cells_[static_cast<std::size_t>((row - 1) * console::kCols + col - 1)];
  return c.ch == ' ' ? Cell{} : c;
}

void Canvas::text(int row, int col, int color, std::string_view utf8) {
  const std::string bytes = screenBytes(utf8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    put(row, col + static_cast<int>(i),
        Cell{static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(color)});
  }
}

void Canvas::repeat(int row, int col, int color, std::string_view utf8Glyph, int count) {
  const std::string bytes = screenBytes(utf8Glyph);
  if (bytes.size() != 1) throw std::invalid_argument("repeat takes one glyph");
  for (int i = 0; i < count; ++i) {
    put(row, col + i, Cell{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(color)});
  }
}

void Canvas::sprite(int row, int col, const Sprite& sprite) {
  if (sprite.glyphs.size() != sprite.colors.size()) {
    throw std::invalid_argument("a sprite needs one colour line per glyph line");
  }
  for (std::size_t r = 0; r < sprite.glyphs.size(); ++r) {
    const std::string bytes = screenBytes(sprite.glyphs[r]);
    const std::string_view colors = sprite.colors[r];
    if (bytes.size() != colors.size()) {
      throw std::invalid_argument("colour line does not match: " + std::string(sprite.glyphs[r]));
    }
    for (std::size_t c = 0; c < bytes.size(); ++c) {
      const char digit = colors[c];
      // A blank colour leaves what is underneath, while a blank glyph with a colour digit covers
      // it.
      if (digit == ' ') continue;
      // For example, 'e' gives 101 - 97 + 10 = 14, while 'g' gives 16 and is refused.
      const int color = digit <= '9' ? digit - '0' : digit - 'a' + 10;
      if (color < 0 || color > 15) throw std::invalid_argument("colour digits are 0-9 and a-f");
      put(row + static_cast<int>(r), col + static_cast<int>(c),
          Cell{static_cast<std::uint8_t>(bytes[c]), static_cast<std::uint8_t>(color)});
    }
  }
}

}  // namespace maker
