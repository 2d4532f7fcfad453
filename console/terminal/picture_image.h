// Mode 13's picture in real pixels, as a sixel or kitty graphics image that
// libchafa encodes: the PC's 4:3 proportions, centred in the area of the
// 80x25 screen, as large as that area is in the terminal's pixels, and
// sharp: every pixel of the image takes the colour of exactly one pixel of
// the picture.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal/terminal_caps.h"

namespace terminal {

// Where the image goes and where the picture lies in it.
struct PictureLayout {
  int col = 0;   // the image's first cell column, counted from the area's left
  int cols = 0;  // cells the image covers; it covers the area's every row
  int rows = 0;
  int width = 0;  // the image in pixels
  int height = 0;
  int pictureLeft = 0;  // the picture inside the image, in pixels
  int pictureTop = 0;
  int pictureWidth = 0;
  int pictureHeight = 0;
  bool empty() const { return pictureWidth <= 0 || pictureHeight <= 0; }
};

// The layout in an area of `areaRows` x `areaCols` cells of `cell` pixels.
// A sixel image is a whole number of six-pixel bands high, so it ends
// inside its last row instead of below it.
PictureLayout pictureLayout(PictureProtocol protocol, CellSize cell, int areaRows, int areaCols);

// The image of the mode-13 screen `screen` at `layout`, black around the
// picture: the bytes that, written with the cursor at the image's first
// cell, show it without moving the cursor on (sixel) or at all (kitty).
// Empty for the blocks protocol and for an empty layout.
std::string encodePicture(const console::Screen& screen, PictureProtocol protocol,
                          const PictureLayout& layout, CellSize cell);

// What takes the image off the screen again: the kitty image is deleted by
// its id; sixel pixels go where the text cells are drawn anew, so nothing.
std::string_view pictureRemoval(PictureProtocol protocol);

}  // namespace terminal
