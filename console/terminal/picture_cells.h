// Mode 13's picture as terminal cells: libchafa picks for every cell a block
// character and the two colours of the terminal's palette that show that
// part of the picture best.
#pragma once

#include <vector>

#include "console/screen.h"

namespace terminal {

struct PictureCell {
  char32_t ch;
  int fg;  // the terminal's colour numbers
  int bg;
};

struct PictureCells {
  // Where the picture stands in the terminal (0-based) and its size in
  // cells; 0 x 0 when the whole terminal is to be black.
  int top = 0;
  int left = 0;
  int rows = 0;
  int cols = 0;
  std::vector<PictureCell> cells;  // row by row
  const PictureCell& at(int row, int col) const {
    return cells[static_cast<std::size_t>(row * cols + col)];
  }
};

// Whether every pixel of mode 13's picture shows black (while a picture
// loads its colours are all black).
bool pictureIsBlack(const console::Screen& screen);

// The picture as large as it fits into `termRows` x `termCols` cells with
// the proportions of the PC's 4:3 screen, centred. Black (no cells) while
// every pixel's colour is black, and in a terminal of fewer than 8 colours.
// `blockGlyphs`: whether the terminal can show the block characters; without
// them the picture is drawn in coloured blanks.
PictureCells renderPicture(const console::Screen& screen, int termRows, int termCols,
                           int termColors, bool blockGlyphs);

}  // namespace terminal
