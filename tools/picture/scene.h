// The game's one picture: the competitor's stand "MyRonalds" burning at
// night, with a police car pulling up in front of it.
#pragma once

#include "tools/picture/pixel_canvas.h"

namespace picture {

struct Picture {
  Palette palette;
  Canvas canvas;
};

Picture drawBurningStand();

}  // namespace picture
