/*
 * Builds the 256-colour table on the first call and hands out the same constant array from then
 * on. Each colour takes three consecutive bytes, red, green and blue, with levels from 0 to 63, so
 * colour c starts at index c * 3.
 */
#include "console/screen.h"

namespace console {

namespace {

std::array<std::uint8_t, kPaletteBytes> makeStandardPalette() {
  std::array<std::uint8_t, kPaletteBytes> p{};
  // Colours 0 to 15 are the text colours.
  static constexpr std::uint8_t kText[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int c = 0; c < 16; ++c) {
    for (int k = 0; k < 3; ++k) p[static_cast<std::size_t>(c * 3 + k)] = kText[c][k];
  }
  // 16 to 31: a grey ramp.
  static constexpr std::uint8_t kGrey[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                             28, 32, 36, 40, 45, 50, 56, 63};
  for (int c = 0; c < 16; ++c) {
    for (int k = 0; k < 3; ++k) p[static_cast<std::size_t>((16 + c) * 3 + k)] = kGrey[c];
  }
  // 32 to 247: a 6x6x6 colour cube; the rest stays black.
  for (int c = 0; c < 216; ++c) {
    // The colour number is split into three base-6 digits, blue changing fastest. For c = 51 they
    // are 1, 2 and 3, so colour 83 gets the levels 12, 25 and 37.
    const int r = c / 36, g = (c / 6) % 6, b = c % 6;
    const std::size_t at = static_cast<std::size_t>((32 + c) * 3);
    // Multiplying before dividing keeps the steps even and lets digit 5 reach exactly 63.
    p[at] = static_cast<std::uint8_t>(r * 63 / 5);
    p[at + 1] = static_cast<std::uint8_t>(g * 63 / 5);
    p[at + 2] = static_cast<std::uint8_t>(b * 63 / 5);
  }
  return p;
}

}  // namespace

const std::array<std::uint8_t, kPaletteBytes>& standardPalette13() {
  static const auto kPalette = makeStandardPalette();
  return kPalette;
}

}  // namespace console
