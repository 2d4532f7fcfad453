// Mode 13's picture as an image over black cells, in a terminal that shows
// pixels: placing it, and taking it away again when the program leaves the
// picture, so that no pixels are left over the text.
#pragma once

#include "console/screen.h"
#include "console/terminal/terminal_caps.h"

namespace terminal {

// The cell size from the window's pixels as the system knows them, or 0 x 0.
CellSize windowCellSize();

class PixelPicture {
 public:
  // `protocol`: what the terminal shows pixels with; `answeredCell`: the
  // cell size the terminal gave at start-up, for when the system does not
  // know the window's pixels.
  PixelPicture(PictureProtocol protocol, CellSize answeredCell)
      : protocol_(protocol), answeredCell_(answeredCell) {}

  PictureProtocol protocol() const { return protocol_; }
  // The cell size now, or 0 x 0 when unknown.
  CellSize cellSize() const;
  // Whether mode 13 goes out as an image now; if not, as block characters.
  bool available() const;
  bool shown() const { return shown_; }

  // Shows the picture of `screen` in the 80x25 area whose first cell is at
  // terminal row `top`, column `left` (0-based), in a terminal of
  // `terminalRows` rows; the cells under it are to be black already. A
  // picture whose colours are all black needs no image.
  void show(const console::Screen& screen, int top, int left, int terminalRows);
  // Takes the image away. True when the cells under it must be drawn anew
  // (after a clear of the terminal) to take the pixels with them.
  bool remove();

 private:
  PictureProtocol protocol_;
  CellSize answeredCell_;
  bool shown_ = false;
};

}  // namespace terminal
