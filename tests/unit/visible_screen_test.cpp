// What counts as a change of the visible screen, and which cells blink: the
// rules every front end shows the machine by.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace {

using console::Screen;
using console::ScreenMode;

// One edit of a screen and whether it must count as a change in each mode. The edit has to differ
// from a fresh Screen's value, or the two screens would be equal for the wrong reason.
struct Change {
  std::string what;
  void (*apply)(Screen&);
  bool visibleInText;
  bool visibleInMode13;
};

// Several edits take the last place there is, to catch a comparison that stops early: cell (25,
// 80), pixel 63999 of 320 x 200 = 64000, and component 767 of 256 x 3 = 768.
const Change kChanges[] = {
    {"a character", [](Screen& s) { s.at(25, 80).ch = 'x'; }, true, false},
    {"a colour", [](Screen& s) { s.at(1, 1).color = 23; }, true, false},
    {"the cursor's row", [](Screen& s) { s.cursorRow = 2; }, true, false},
    {"the cursor's column", [](Screen& s) { s.cursorCol = 81; }, true, false},
    {"the cursor shown", [](Screen& s) { s.cursorVisible = !s.cursorVisible; }, true, false},
    {"a pixel", [](Screen& s) { s.video[63999] = 9; }, false, true},
    {"a DAC component", [](Screen& s) { s.dac[767] = 63; }, false, true},
};

TEST(VisibleScreen, OnlyWhatTheModeShowsCounts) {
  for (const ScreenMode mode :
       {ScreenMode::Text, ScreenMode::Graphics320x200, ScreenMode::Graphics640x480}) {
    Screen before;
    before.mode = mode;
    EXPECT_TRUE(console::sameVisibleScreen(before, before));
    for (const Change& change : kChanges) {
      Screen after = before;
      change.apply(after);
      // In the 640x480 mode none of these edits is visible, so the screens must still count as the
      // same.
      const bool visible = mode == ScreenMode::Text              ? change.visibleInText
                           : mode == ScreenMode::Graphics320x200 ? change.visibleInMode13
                                                                 : false;
      EXPECT_EQ(console::sameVisibleScreen(before, after), !visible)
          << change.what << " in mode " << static_cast<int>(mode);
      // The comparison must not depend on which screen comes first.
      EXPECT_EQ(console::sameVisibleScreen(after, before), !visible)
          << change.what << " in mode " << static_cast<int>(mode);
    }
  }
}

// These screens differ in nothing but their mode, so the mode alone must count.
TEST(VisibleScreen, AnotherModeIsAlwaysAChange) {
  Screen text;
  Screen graphics;
  graphics.mode = ScreenMode::Graphics320x200;
  Screen mode12;
  mode12.mode = ScreenMode::Graphics640x480;
  EXPECT_FALSE(console::sameVisibleScreen(text, graphics));
  EXPECT_FALSE(console::sameVisibleScreen(graphics, mode12));
  EXPECT_FALSE(console::sameVisibleScreen(mode12, text));
}

TEST(BlinkingCells, ColoursSixteenToThirtyOneBlink) {
  for (int color = 0; color < 32; ++color) {
    const console::Cell cell{'A', static_cast<std::uint8_t>(color)};
    // The limit lies between 15 and 16: colour 15 is steady and colour 16 blinks.
    EXPECT_EQ(cell.blinks(), color >= 16) << color;
  }
}

TEST(BlinkingCells, OneBlinkingCellMakesATextScreenBlink) {
  Screen screen;
  // The highest colour that does not blink, in all cells, so that the one changed below decides.
  for (auto& cell : screen.cells) cell.color = 15;
  EXPECT_FALSE(console::hasBlinkingText(screen));
  // The last cell of the screen, which a search that ends too soon would pass over.
  screen.at(25, 80).color = 16;
  EXPECT_TRUE(console::hasBlinkingText(screen));
  // Mode 13 does not show the cells.
  screen.mode = ScreenMode::Graphics320x200;
  // The blinking cell is still there; only the mode has changed.
  EXPECT_FALSE(console::hasBlinkingText(screen));
}

}  // namespace
