// The pieces that both animations draw: the stand and the grass.
#pragma once

#include <string>
#include <string_view>

#include "tools/play/maker/canvas.h"

namespace maker {

// A marked text of an animation (code page 437) in the language being
// written, as the canvas takes it (UTF-8).
std::string words(std::string_view text);

// The open sign beside the stand.
void drawOpenSign(Canvas& canvas, int standRow, int standCol, int color);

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
