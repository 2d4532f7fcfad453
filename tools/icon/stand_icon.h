// The game's icon: the stand of the intro animation, open for the day, its
// text cells turned into pixel art, and that art fitted to the square sizes
// of an icon theme.
#pragma once

#include <string>

#include "image.h"

namespace icon {

// Pixels of one text cell in the art: a cell is twice as tall as it is wide.
inline constexpr int kCellWidth = 4;
inline constexpr int kCellHeight = 8;

// The stand as the intro draws it, a cell of the screen as kCellWidth x
// kCellHeight pixels; what lies outside its outline is transparent.
Image standArt();

// `art` scaled to fit a `size` x `size` square with a small margin, centred,
// each pixel the average of the art it covers.
Image fitToSquare(const Image& art, int size);

// The same art as SVG: one rectangle for each run of like pixels in a row.
std::string artSvg(const Image& art);

}  // namespace icon
