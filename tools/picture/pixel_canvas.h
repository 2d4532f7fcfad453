// A 320x200 picture of palette indices, with the few shapes the scene needs.
#pragma once

#include <array>
#include <cstdint>

namespace picture {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

// 256 colours of 6-bit red, green and blue.
struct Rgb {
  int r, g, b;
};
using Palette = std::array<Rgb, 256>;

class Canvas {
 public:
  Canvas() { pixels_.fill(0); }

  // Drawing outside the picture is clipped.
  void set(int x, int y, int color);
  int at(int x, int y) const;
  void fillRect(int x0, int y0, int x1, int y1, int color);  // inclusive corners
  void fillCircle(int cx, int cy, int radius, int color);

  const std::array<std::uint8_t, kWidth * kHeight>& pixels() const { return pixels_; }

 private:
  std::array<std::uint8_t, kWidth * kHeight> pixels_;
};

// The 4x4 ordered-dither threshold of a pixel, in [0, 1).
double bayer(int x, int y);

// A small deterministic random source, so the picture is the same in every
// build.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  // 0 to n - 1.
  int roll(int n);

 private:
  std::uint32_t state_;
};

}  // namespace picture
