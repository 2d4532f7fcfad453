// The pieces that both animations draw: the stand and the grass.
#pragma once

#include "tools/play/maker/canvas.h"

namespace maker {

inline constexpr int kStandWidth = 22;
inline constexpr int kStandHeight = 10;

struct StandLook {
  int shutterRows = 3;  // closed rows of the window shutter, from the top
  int signColor = 14;   // the name on the roof
  int steamPhase = -1;  // -1 no steam over the grill
};

// The stand with its top left corner at (row, col).
void drawStand(Canvas& canvas, int row, int col, const StandLook& look);

// One row of grass over the whole width; `shift` moves the pattern.
void drawGrass(Canvas& canvas, int row, int shift);

}  // namespace maker
