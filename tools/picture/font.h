// A 5x7 pixel font for the few letters the picture writes.
#pragma once

#include <string_view>

#include "tools/picture/pixel_canvas.h"

namespace picture {

// Writes `text` with its top-left corner at (x, y), each font pixel a
// `scale` x `scale` block; letters the font lacks are left as gaps.
void drawText(Canvas& canvas, int x, int y, std::string_view text, int scale, int color);

// Width in pixels of `text` at `scale`.
int textWidth(std::string_view text, int scale);

}  // namespace picture
