// The glyphs of the VGA's 8x16 text font in code page 437 order: 16 bytes a
// character, one a scan line, the leftmost pixel in the top bit. The build
// compiles them in from the system's console font.
#pragma once

#include <array>
#include <cstdint>

namespace render {

inline constexpr int kFontGlyphs = 256;
inline constexpr int kFontScanLines = 16;

const std::array<std::uint8_t, kFontGlyphs * kFontScanLines>& vgaFont();

}  // namespace render
