// The graphics modes in the terminal: mode 13's 320x200 picture with its
// palette, and mode 12, which the program selects only for a moment.
#pragma once

#include "console/screen.h"

namespace terminal {

// Where a graphics frame goes: the whole terminal, as the curses screen.
struct GraphicsTarget {
  int rows = 0;
  int cols = 0;
  int colors = 0;       // the terminal's number of colours
  short blackPair = 0;  // colour pair of black on black
  // false: mode 13 is left black too, for its picture to come as an image.
  bool pictureInCells = true;
};

// Draws the frame of a graphics mode into the curses screen (not yet
// refreshed). Mode 12 is black. Mode 13 is its picture in block characters,
// as large as the terminal allows, black while its colours are black; this is
// the one place that turns `screen.video` and `screen.dac` into terminal
// characters.
void drawGraphics(const console::Screen& screen, const GraphicsTarget& target);

}  // namespace terminal
