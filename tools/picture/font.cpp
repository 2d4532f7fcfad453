/*
 * Writes text as blocks on the canvas, one square for each lit dot of a 5x7 letter pattern.
 * drawText and textWidth share the same step per character, so a caller can centre text by its
 * width before drawing it.
 */
#include "tools/picture/font.h"

namespace picture {

namespace {

// Each row string must have five characters, '#' for a lit dot, because drawText reads five
// columns of seven rows without looking for the end.
struct Glyph {
  char letter;
  const char* rows[7];
};

constexpr Glyph kGlyphs[] = {
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
};

constexpr int kAdvance = 6;  // five columns and a gap

// Capitals and small letters are separate entries, and a character without one gives null.
const Glyph* find(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.letter == c) return &g;
  }
  return nullptr;
}

}  // namespace

void drawText(Canvas& canvas, int x, int y, std::string_view text, int scale, int color) {
  for (char c : text) {
    if (const Glyph* g = find(c)) {
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (g->rows[row][col] != '#') continue;
          // fillRect's corners are inclusive, hence the - 1: at scale 2 with x = 10, column 1
          // fills 12 to 13.
          canvas.fillRect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                          y + row * scale + scale - 1, color);
        }
      }
    }
    x += kAdvance * scale;
  }
}

int textWidth(std::string_view text, int scale) {
  // The gap after the last letter doesn't count: nine letters at scale 2 give (9 * 6 - 1) * 2 =
  // 106.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

}  // namespace picture
