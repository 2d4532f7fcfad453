// The game's icon: the stand of the intro animation, open for the day, as
// the VGA shows it, fitted to the square sizes of an icon theme.
#pragma once

#include <string>

#include "console/render/render.h"

namespace icon {

// The VGA's 720x400 text screen filled a 4:3 monitor, so each of its pixels
// stood this much taller than wide.
inline constexpr double kPixelAspect = (720.0 / 400.0) / (4.0 / 3.0);

// The stand's cells rendered with the VGA font and colours; what lies
// outside its outline is transparent.
render::Frame standArt();

// `art`, its pixels kPixelAspect tall, scaled to fit a `size` x `size`
// square with a small margin, centred, each pixel the average of the art
// it covers.
render::Frame fitToSquare(const render::Frame& art, int size);

// The same art as SVG: one rectangle for each run of like pixels in a row.
std::string artSvg(const render::Frame& art);

}  // namespace icon
