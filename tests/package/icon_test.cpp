// The icon drawn from the intro's stand: the art keeps the stand's own
// colours and the black inside its walls, and every size of the theme is the
// same stand, centred, in the VGA's proportions, on a see-through square.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "tools/icon/stand_icon.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba at(const render::Frame& f, int x, int y) {
  const std::uint8_t* p = &f.rgba[static_cast<std::size_t>((y * f.width + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba kRoofRed = {0xAA, 0, 0, 255};
constexpr Rgba kOpaqueBlack = {0, 0, 0, 255};

TEST(StandIcon, TheArtIsTheStandWithItsInsideOpaqueAndItsOutsideSeeThrough) {
  const render::Frame art = icon::standArt();
  ASSERT_EQ(art.width, 22 * render::kCellWidth);
  ASSERT_EQ(art.height, 10 * render::kCellHeight);
  EXPECT_EQ(at(art, 0, 0)[3], 0);  // above the roof's lower half block
  EXPECT_EQ(at(art, art.width / 2, render::kCellHeight - 1), kRoofRed);
  // The window between the walls, left of the seller, is the screen's black.
  EXPECT_EQ(at(art, 3 * render::kCellWidth + 4, 4 * render::kCellHeight), kOpaqueBlack);
  // Beside the walls below the counter there is nothing.
  EXPECT_EQ(at(art, 2, 8 * render::kCellHeight)[3], 0);
}

TEST(StandIcon, EverySizeIsTheStandCentredInItsProportionsWithTheRoofOnTop) {
  const render::Frame art = icon::standArt();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const render::Frame icon = icon::fitToSquare(art, size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    int left = size, right = -1, top = size, bottom = -1;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (at(icon, x, y)[3] == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, left);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, size - 1);
    EXPECT_LE(std::abs(left - (size - 1 - right)), 1);
    // 198 pixels wide and 144 high (the roof's and the floor's outer half
    // blocks are see-through), shown 1.35 times taller than wide.
    const double aspect = double(bottom - top + 1) / double(right - left + 1);
    EXPECT_NEAR(aspect, (144 * icon::kPixelAspect) / 198, 2.5 / (right - left + 1));
    // The topmost pixel in the middle is the roof, pure red however little
    // of it the pixel covers.
    int y = 0;
    while (at(icon, size / 2, y)[3] == 0) ++y;
    const Rgba roof = at(icon, size / 2, y);
    EXPECT_EQ((Rgba{roof[0], roof[1], roof[2], 255}), kRoofRed);
  }
}

TEST(StandIcon, TheSvgPaintsEveryPixelOfTheArtInItsColourAndNothingElse) {
  const render::Frame art = icon::standArt();
  // The rectangles back on the art's grid: rows kPixelAspect tall, the
  // first opaque pixel of the art where the topmost and leftmost edges are.
  struct Rect {
    double x, y, width, height;
    unsigned rgb;
  };
  std::vector<Rect> rects;
  std::istringstream svg(icon::artSvg(art));
  for (std::string line; std::getline(svg, line);) {
    Rect r{};
    if (std::sscanf(line.c_str(),
                    "<rect x=\"%lf\" y=\"%lf\" width=\"%lf\" height=\"%lf\" fill=\"#%x\"", &r.x,
                    &r.y, &r.width, &r.height, &r.rgb) == 5) {
      rects.push_back(r);
    }
  }
  ASSERT_FALSE(rects.empty());
  double left = 1e9, top = 1e9;
  for (const Rect& r : rects) left = std::min(left, r.x), top = std::min(top, r.y);
  int firstX = art.width, firstY = art.height;
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      if (at(art, x, y)[3] != 0) firstX = std::min(firstX, x), firstY = std::min(firstY, y);
    }
  }
  render::Frame painted;
  painted.width = art.width, painted.height = art.height;
  painted.rgba.assign(art.rgba.size(), 0);
  for (const Rect& r : rects) {
    const int x0 = firstX + static_cast<int>(std::lround(r.x - left));
    const int y0 = firstY + static_cast<int>(std::lround((r.y - top) / icon::kPixelAspect));
    const int rows = static_cast<int>(std::lround(r.height / icon::kPixelAspect));
    for (int y = y0; y < y0 + rows; ++y) {
      for (int x = x0; x < x0 + static_cast<int>(r.width); ++x) {
        ASSERT_TRUE(x >= 0 && x < art.width && y >= 0 && y < art.height);
        std::uint8_t* p = &painted.rgba[static_cast<std::size_t>((y * art.width + x) * 4)];
        ASSERT_EQ(p[3], 0) << "painted twice at " << x << "," << y;
        p[0] = static_cast<std::uint8_t>(r.rgb >> 16), p[1] = static_cast<std::uint8_t>(r.rgb >> 8);
        p[2] = static_cast<std::uint8_t>(r.rgb), p[3] = 255;
      }
    }
  }
  EXPECT_TRUE(painted.rgba == art.rgba);
}

}  // namespace
