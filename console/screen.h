// What the emulated PC shows: the mode, the 80x25 text cells with the cursor,
// and the 320x200 video memory with its DAC palette.
#pragma once

#include <array>
#include <cstdint>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 does not
inline constexpr int kVideoWidth = 320;
inline constexpr int kVideoHeight = 200;
inline constexpr int kVideoBytes = kVideoWidth * kVideoHeight;  // 64000
inline constexpr int kPaletteBytes = 768;                       // 256 colours x R, G, B

// The screen modes that `setScreenMode` selects, by their PC mode numbers.
enum class ScreenMode : int {
  Text = 0,              // 80x25 colour text
  Graphics640x480 = 12,  // 16 colours, selected only for a moment
  Graphics320x200 = 13,  // 256 colours, one byte a pixel, the DAC palette
};

// Light grey: the colour at the start of a program and of a blank cell.
inline constexpr std::uint8_t kDefaultColor = 7;

// Bits 0-3 of a cell's colour are its foreground; bit 4 makes it blink, so
// colours 16..31 are the blinking ones.
inline constexpr std::uint8_t kForegroundMask = 0x0F;
inline constexpr std::uint8_t kBlinkBit = 0x10;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t color = kDefaultColor;  // 0..31; 16..31 blink
  bool blinks() const { return (color & kBlinkBit) != 0; }
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
  ScreenMode mode = ScreenMode::Text;
  std::array<Cell, kRows * kCols> cells{};
  int cursorRow = 1;
  int cursorCol = 1;           // 81 while the cursor stands past the end of a row
  bool cursorVisible = false;  // shown only while a line is typed
  std::array<std::uint8_t, kVideoBytes> video{};  // mode 13 pixels
  std::array<std::uint8_t, kPaletteBytes> dac{};  // 6-bit components, mode 13

  Cell& at(int row, int col) {
    return cells[static_cast<std::size_t>((row - 1) * kCols + col - 1)];
  }
  const Cell& at(int row, int col) const {
    return cells[static_cast<std::size_t>((row - 1) * kCols + col - 1)];
  }
  // The whole machine state of the screen, what is hidden in the mode too.
  friend bool operator==(const Screen&, const Screen&) = default;
};

// Whether the two screens look alike: the same mode and, in text mode, the
// same cells and cursor (place and visibility), in mode 13 the same pixels
// and DAC. What the mode does not show (the pixels in text mode, the cells
// in mode 13) does not count. Every platform asks this before it shows a
// screen again.
bool sameVisibleScreen(const Screen& a, const Screen& b);

// Whether a text-mode screen has a blinking cell, so that the blink counter
// changes what it shows.
bool hasBlinkingText(const Screen& screen);

// The standard 256-colour palette that selecting mode 13 restores (6-bit
// components): the 16 text colours, a grey ramp and colour cubes.
const std::array<std::uint8_t, kPaletteBytes>& standardPalette13();

}  // namespace console
