// The icon drawn from the intro's stand: the art keeps the stand's own
// colours and the black inside its walls, and every size of the theme is the
// same stand, centred, in the VGA's proportions, on a see-through square.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "stand_icon.h"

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

}  // namespace
