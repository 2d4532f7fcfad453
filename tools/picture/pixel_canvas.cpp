/*
 * Holds the drawing primitives, the dither pattern and the random numbers of the picture. The
 * shapes go through set, which does the clipping.
 */
#include "tools/picture/pixel_canvas.h"

namespace picture {

void Canvas::set(int x, int y, int color) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  pixels_[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(color & 0xFF);
}

int Canvas::at(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  return pixels_[static_cast<std::size_t>(y * kWidth + x)];
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, int color) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) set(x, y, color);
  }
}

void Canvas::fillCircle(int cx, int cy, int radius, int color) {
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      if (x * x + y * y <= radius * radius) set(cx + x, cy + y, color);
    }
  }
}

double bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The mask also wraps negative coordinates: -1 & 3 is 3.
  return kMatrix[y & 3][x & 3] / 16.0;
}

int Dice::roll(int n) {
  // The state wraps at 32 bits. The low eight bits are dropped since they repeat soonest in such a
  // generator; n must be above 0.
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
}

}  // namespace picture
