// The pure renderer: the machine state the player can see, plus the phase of
// the VGA's blink counter, in; RGBA pixels out. It knows no window, no device
// and no platform, so the window host, the browser build and screenshot tools
// all show the same pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace render {

inline constexpr int kTextWidth = 720, kTextHeight = 400;  // 80x25 cells of 9x16
inline constexpr int kCellWidth = 9, kCellHeight = 16;
inline constexpr int kGraphics12Width = 640, kGraphics12Height = 480;

// The VGA's vertical refresh in text mode and mode 13.
inline constexpr double kVgaFramesPerSecond = 70.0;

struct Frame {  // RGBA, 4 bytes a pixel, rows top to bottom
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// The VGA derives both blinks from its frame counter: the cursor from bit 3,
// blinking characters from bit 4; each is on for its half period, then off.
inline constexpr std::uint64_t kCursorHalfPeriodFrames = 8;
inline constexpr std::uint64_t kBlinkHalfPeriodFrames = 16;

struct BlinkPhase {           // from the VGA's 70 Hz frame counter
  bool blinkVisible = true;   // attribute bit 7: on 16 frames, off 16
  bool cursorVisible = true;  // the underline cursor: on 8 frames, off 8
  static BlinkPhase atFrame(std::uint64_t vgaFrame);
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The first frame after `vgaFrame` at which either blink phase changes.
std::uint64_t nextBlinkToggleFrame(std::uint64_t vgaFrame);

// The first frame after `vgaFrame` at which a blinking screen can look
// different, so a front end can sleep until then: the cursor's next toggle
// while the cursor is shown, else the next toggle of the blinking text.
std::uint64_t nextPhaseChangeFrame(std::uint64_t vgaFrame, bool cursorShown);

// Whether `screen` shows the underline cursor: text mode with the cursor on.
bool showsCursor(const console::Screen& screen);

// Whether the picture of `screen` changes with the blink phase: a blinking
// cell or the cursor on it. A screen that does not blink is drawn once.
bool screenBlinks(const console::Screen& screen);

// `phase` as `screen` shows it: a part of the blink that the screen does not
// show keeps one value (the characters on, the cursor off), so that phases
// that look alike on it are one picture.
BlinkPhase shownPhase(const console::Screen& screen, BlinkPhase phase);

// Which of the four kept pictures of a blinking screen `phase` is: 2 for
// the characters on, plus 1 for the cursor on.
int blinkPicture(BlinkPhase phase);

// The pictures of a blinking screen over one period of the characters'
// blink: the shown phase of each step of `stepFrames` VGA frames from frame
// 0 on, so that step k of the counter shows steps[k % steps.size()]. A front
// end that blinks on a timer of its own reads the picture of any frame from
// it without asking the machine.
struct BlinkCycle {
  std::uint64_t stepFrames = 0;
  std::vector<BlinkPhase> steps;
};
BlinkCycle blinkCycle(const console::Screen& screen);

// Once the programs have ended, the cursor blinks where the last program
// left it, since no program hides it any more. Returns whether `screen`
// changed.
bool showCursorAfterLastProgram(console::Screen& screen);

// Text mode: 720x400; mode 13: 320x200 through the DAC palette; mode 12: 640x480 black.
void renderScreen(const console::Screen& screen, BlinkPhase phase, Frame& out);

// The 16 text colours of the standard VGA palette as 0xRRGGBB (brown 0xAA5500).
const std::array<std::uint32_t, 16>& vgaTextColors();

// A 6-bit DAC component scaled as the VGA does, to 8 bits.
std::uint8_t dacTo8Bit(std::uint8_t component);

}  // namespace render
