// The renderer against golden images and against the VGA's rules, pixel by
// pixel: the font's ninth column, the 16 colours, blink, the cursor and the
// 320x200 mode through its palette.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "console/render/render.h"
#include "tests/render/golden_png.h"

namespace {

using console::Screen;
using console::ScreenMode;
using render::BlinkPhase;
using render::Frame;

// The first flag stands for the blinking characters, the second for the cursor. The two constants
// below switch off one flag each, so a test can tell which one hid a pixel.
constexpr BlinkPhase kAllOn{true, true};
constexpr BlinkPhase kBlinkOff{false, true};
constexpr BlinkPhase kCursorOff{true, false};

// Packs red, green and blue as 0xRRGGBB and leaves alpha out, so results compare directly with the
// palette's values. Coordinates count from 0 at the top left and must lie inside the frame.
std::uint32_t pixel(const Frame& f, int x, int y) {
  const std::size_t at = (std::size_t(y) * std::size_t(f.width) + std::size_t(x)) * 4;
  return std::uint32_t(f.rgba[at]) << 16 | std::uint32_t(f.rgba[at + 1]) << 8 | f.rgba[at + 2];
}

// The top-left pixel of a 1-based text cell.
int cellX(int col) { return (col - 1) * render::kCellWidth; }
// Cells are 9 by 16 pixels, so column 30 begins at x 261 and row 12 at y 176.
int cellY(int row) { return (row - 1) * render::kCellHeight; }

// Writes the cells directly, so the cursor stays where it was and nothing wraps: the caller keeps
// the text inside the row. The bytes are character codes, cast because a plain char may be signed
// and codes from 80h up would turn negative.
void print(Screen& s, int row, int col, std::string_view bytes, std::uint8_t color) {
  for (char c : bytes) s.at(row, col++) = {static_cast<std::uint8_t>(c), color};
}

class RenderTest : public ::testing::Test {
 protected:
  std::unique_ptr<Screen> screen_ = std::make_unique<Screen>();
  Frame frame_;
  // Draws into the one frame_ of the fixture but returns a copy, so a test can hold the pictures
  // of two phases side by side.
  Frame render(BlinkPhase phase = kAllOn) {
    render::renderScreen(*screen_, phase, frame_);
    return frame_;
  }
};

TEST_F(RenderTest, TextModeIs720x400OpaqueAndBlackWhenBlank) {
  const Frame f = render();
  ASSERT_EQ(f.width, 720);
  ASSERT_EQ(f.height, 400);
  ASSERT_EQ(f.rgba.size(), 720u * 400u * 4u);
  for (std::size_t i = 0; i < f.rgba.size(); i += 4) {
    ASSERT_EQ(f.rgba[i + 3], 0xFF);
    // The OR of the three colour bytes is zero only when each of them is zero.
    ASSERT_EQ(f.rgba[i] | f.rgba[i + 1] | f.rgba[i + 2], 0) << "pixel " << i / 4;
  }
}

TEST(VgaColors, StandardPaletteWithBrown) {
  // Colour 6 breaks the pattern of the other dark colours: its green is 0x55 instead of 0xAA,
  // which makes it brown and not dark yellow.
  const std::array<std::uint32_t, 16> expected = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  EXPECT_EQ(render::vgaTextColors(), expected);
}

TEST(VgaColors, TextColoursAreTheFirstSixteenOfMode13sStandardPalette) {
  const auto& dac = console::standardPalette13();
  // The palette holds three six-bit components per entry. Colour 6 starts at byte 18, and its 42,
  // 21, 0 widen to 0xAA, 0x55, 0x00.
  for (std::size_t c = 0; c < 16; ++c) {
    const std::uint32_t rgb = std::uint32_t(render::dacTo8Bit(dac[c * 3])) << 16 |
                              std::uint32_t(render::dacTo8Bit(dac[c * 3 + 1])) << 8 |
                              render::dacTo8Bit(dac[c * 3 + 2]);
    EXPECT_EQ(rgb, render::vgaTextColors()[c]) << "colour " << c;
  }
}

// The expected values are those of shifting six bits up by two and filling the low two from the
// top: 62 gives 248 + 3 = 0xFB. Bits above the sixth drop out, so 64 and 65 read as 0 and 1.
TEST(VgaColors, DacComponentsKeepSixBitsAndSpanTheFullRange) {
  const struct {
    std::uint8_t in, out;
  } cases[] = {{0, 0x00},  {1, 0x04},  {21, 0x55}, {42, 0xAA},  {62, 0xFB},
               {63, 0xFF}, {64, 0x00}, {65, 0x04}, {0xFF, 0xFF}};
  for (const auto& c : cases) EXPECT_EQ(render::dacTo8Bit(c.in), c.out) << int(c.in);
}

TEST_F(RenderTest, EachOfTheSixteenColoursFillsAFullBlockInItsOwnColour) {
  // DBh lies in the range whose ninth column repeats the eighth, so the block fills all nine
  // columns and the loop below can demand the colour at every pixel of the cell.
  for (int c = 0; c < 16; ++c) print(*screen_, 3, 1 + c, "\xDB", std::uint8_t(c));
  const Frame f = render();
  for (int c = 0; c < 16; ++c) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 9; ++x) {
        ASSERT_EQ(pixel(f, cellX(1 + c) + x, cellY(3) + y), render::vgaTextColors()[c])
            << "colour " << c << " at " << x << "," << y;
      }
    }
  }
  grilli::test::expectGoldenPng("render_sixteen_colours", f);
}

// Only the line-drawing characters C0h-DFh carry their eighth column into the
// ninth; every other character has a blank ninth column.
TEST_F(RenderTest, NinthColumnRepeatsTheEighthOnlyForC0ToDF) {
  for (int ch = 0; ch < 256; ++ch) {
    // Sixty-four characters go to a row, so C0h (192) lands in row 4, column 1, and the joined
    // range fills the first half of that row.
    screen_->at(1 + ch / 64, 1 + ch % 64) = {std::uint8_t(ch), 15};
  }
  const Frame f = render();
  int joined = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const int x = cellX(1 + ch % 64), y = cellY(1 + ch / 64);
    for (int line = 0; line < 16; ++line) {
      const std::uint32_t eighth = pixel(f, x + 7, y + line), ninth = pixel(f, x + 8, y + line);
      const bool repeats = ch >= 0xC0 && ch <= 0xDF;
      ASSERT_EQ(ninth, repeats ? eighth : 0u) << "character " << ch << " line " << line;
      // Counts the lit pixels in the ninth column. Without it the test would also pass if the
      // range were drawn blank, as eighth and ninth would then both be 0.
      joined += repeats && ninth != 0;
    }
  }
  EXPECT_GT(joined, 0) << "no line-drawing character reaches its eighth column";
  grilli::test::expectGoldenPng("render_all_glyphs", f);
}

TEST_F(RenderTest, BoxDrawingJoinsAcrossCellsAndLettersStaySeparate) {
  print(*screen_, 2, 2, "\xC9\xCD\xCD\xCD\xCD\xBB", 9);  // a double box, top
  print(*screen_, 3, 2, "\xBA", 9);
  print(*screen_, 3, 3, "\x8E\x99\x8F", 14);  // the capitals with dots and ring
  print(*screen_, 3, 7, "\xBA", 9);
  print(*screen_, 4, 2, "\xC8\xCD\xCD\xCD\xCD\xBC", 9);
  // C4h and DBh reach into the ninth column, while B3h and the shades B0h to B2h lie below C0h and
  // leave it blank. The golden image holds both kinds next to each other.
  print(*screen_, 6, 2, "\xC4\xC4\xC4\xB3\xDB\xDB\xB0\xB1\xB2", 7);
  const Frame f = render();
  // The double line of CDh runs unbroken from one cell into the next.
  for (int x = cellX(3); x < cellX(7); ++x) {
    int lit = 0;
    // The four CDh fill columns 3 to 6, which are x 18 to 53. Each of these pixel columns must
    // have exactly two lit pixels, one for each line; a gap at a cell's ninth column would give 0.
    for (int y = cellY(2); y < cellY(3); ++y) lit += pixel(f, x, y) != 0;
    ASSERT_EQ(lit, 2) << "x " << x;
  }
  grilli::test::expectGoldenPng("render_boxes_and_letters", f);
}

TEST_F(RenderTest, BlinkingTextShowsInOnePhaseOnlyAndTheRestInBoth) {
  print(*screen_, 5, 10, "Hinta: 1.50 mk", 7);
  // A colour above 15 is the colour plus 16 for blinking, so 30 is yellow, 14, that blinks.
  print(*screen_, 6, 10, "\xDB OSTA NYT \xDB", 30);  // blinking yellow
  const Frame on = render(kAllOn);
  const Frame off = render(kBlinkOff);
  for (int y = 0; y < render::kTextHeight; ++y) {
    for (int x = 0; x < render::kTextWidth; ++x) {
      const bool blinkRow = y >= cellY(6) && y < cellY(7);
      // In the off phase the blinking row must be wholly black, its full blocks included, and
      // every other row must match the on phase pixel for pixel.
      ASSERT_EQ(pixel(off, x, y), blinkRow ? 0u : pixel(on, x, y)) << x << "," << y;
    }
  }
  // Column 10 holds a full block, so its corner must be lit. This keeps the loop above from
  // passing on two black rows.
  EXPECT_EQ(pixel(on, cellX(10), cellY(6)), 0xFFFF55u);
  grilli::test::expectGoldenPng("render_blink_on", on);
  grilli::test::expectGoldenPng("render_blink_off", off);
}

TEST_F(RenderTest, CursorIsTheUnderlineInScanLines13And14InTheCellsColour) {
  print(*screen_, 12, 1, "Kuinka monta nakkia ostat ?? ", 7);
  // Green differs from the grey of the text before it, so the check fails if the cursor takes its
  // colour from a neighbour or a fixed value.
  screen_->at(12, 30).color = 2;  // the cell under the cursor gives its colour
  screen_->cursorRow = 12;
  screen_->cursorCol = 30;
  screen_->cursorVisible = true;
  const Frame on = render(kAllOn);
  const Frame off = render(kCursorOff);
  for (int y = 0; y < render::kTextHeight; ++y) {
    for (int x = 0; x < render::kTextWidth; ++x) {
      // Scan lines count from 0 inside the cell: row 12 begins at y 176, so the underline covers y
      // 189 and 190, and x 261 to 269, the ninth column included.
      const bool underline =
          x >= cellX(30) && x < cellX(31) && y >= cellY(12) + 13 && y <= cellY(12) + 14;
      ASSERT_EQ(pixel(on, x, y), underline ? 0x00AA00u : pixel(off, x, y)) << x << "," << y;
    }
  }
  grilli::test::expectGoldenPng("render_cursor_on", on);

  // Hidden by the machine, the cursor shows in no phase.
  screen_->cursorVisible = false;
  EXPECT_EQ(render(kAllOn).rgba, off.rgba);
}

TEST_F(RenderTest, CursorPastTheEndOfARowIsDrawnInItsLastColumn) {
  screen_->cursorRow = 25;
  // Column 81 is one past the end of an 80-column row. The cursor is drawn in column 80 instead,
  // at x 711 to 719 and y 397 and 398, in light grey, the colour of a cell that nothing has
  // written.
  screen_->cursorCol = 81;
  screen_->cursorVisible = true;
  const Frame f = render();
  EXPECT_EQ(pixel(f, cellX(80), cellY(25) + 13), 0xAAAAAAu);
  EXPECT_EQ(pixel(f, cellX(80) + 8, cellY(25) + 14), 0xAAAAAAu);
  EXPECT_EQ(pixel(f, cellX(80), cellY(25) + 12), 0u);
  EXPECT_EQ(pixel(f, cellX(80), cellY(25) + 15), 0u);
}

TEST_F(RenderTest, CursorOutsideTheScreenDrawsNothing) {
  // Only a column past the right edge is pulled back. Column 0 and rows 0 and 26 draw nothing, and
  // in the last pair the column of 90 does not rescue the row of -5.
  for (auto [row, col] : {std::pair{0, 1}, {26, 1}, {1, 0}, {-5, 90}}) {
    screen_->cursorRow = row;
    screen_->cursorCol = col;
    screen_->cursorVisible = true;
    const Frame f = render();
    for (std::size_t i = 0; i < f.rgba.size(); i += 4) {
      ASSERT_EQ(f.rgba[i] | f.rgba[i + 1] | f.rgba[i + 2], 0) << row << "," << col;
    }
  }
}

TEST_F(RenderTest, Mode13ShowsEveryPixelThroughTheDacPalette) {
  screen_->mode = ScreenMode::Graphics320x200;
  // A palette of red and blue ramps; entries above 63 keep their low six bits.
  for (int i = 0; i < 256; ++i) {
    screen_->dac[std::size_t(i * 3)] = std::uint8_t(i % 64);
    screen_->dac[std::size_t(i * 3 + 1)] = std::uint8_t(i < 128 ? 0 : 32);
    // Blue runs from 255 down, so most entries lie above 63: entry 54 stores 201, of which the low
    // six bits are 9.
    screen_->dac[std::size_t(i * 3 + 2)] = std::uint8_t(255 - i);
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // One byte per pixel names a palette entry. Each row shifts the ramp by three, so swapped
      // axes or a wrong row length would show: x 10, y 100 gives 310 & 255 = 54.
      screen_->video[std::size_t(y * 320 + x)] = std::uint8_t((x + y * 3) & 0xFF);
    }
  }
  const Frame f = render();
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.height, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::size_t i = std::size_t((x + y * 3) & 0xFF) * 3;
      const std::uint32_t expected = std::uint32_t(render::dacTo8Bit(screen_->dac[i])) << 16 |
                                     std::uint32_t(render::dacTo8Bit(screen_->dac[i + 1])) << 8 |
                                     render::dacTo8Bit(screen_->dac[i + 2]);
      ASSERT_EQ(pixel(f, x, y), expected) << x << "," << y;
    }
  }
  grilli::test::expectGoldenPng("render_mode13_palette", f);
}

TEST_F(RenderTest, Mode13IgnoresTheTextCellsAndBlink) {
  screen_->mode = ScreenMode::Graphics320x200;
  screen_->dac = console::standardPalette13();
  // Every pixel is palette entry 14, yellow. The text printed next blinks and covers the top-left
  // corner, so drawing it would change the colour checked there or make the two phases differ.
  screen_->video.fill(14);
  print(*screen_, 1, 1, "ignored", 31);
  const Frame a = render(kAllOn);
  const Frame b = render(BlinkPhase{false, false});
  EXPECT_EQ(a.rgba, b.rgba);
  EXPECT_EQ(pixel(a, 0, 0), 0xFFFF55u);
}

TEST_F(RenderTest, Mode12Is640x480Black) {
  screen_->mode = ScreenMode::Graphics640x480;
  // White blocks in the corner would be seen at once if this mode drew the text cells.
  print(*screen_, 1, 1, "\xDB\xDB", 15);
  const Frame f = render();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  for (std::size_t i = 0; i < f.rgba.size(); i += 4) {
    ASSERT_EQ(f.rgba[i] | f.rgba[i + 1] | f.rgba[i + 2], 0);
    ASSERT_EQ(f.rgba[i + 3], 0xFF);
  }
}

TEST_F(RenderTest, AFrameIsReusedAcrossModes) {
  screen_->mode = ScreenMode::Graphics320x200;
  render();
  screen_->mode = ScreenMode::Text;
  const Frame f = render();
  // The same frame_ goes from 320 by 200, 256000 bytes, to 720 by 400, 1152000 bytes, and its
  // buffer must follow the new size.
  EXPECT_EQ(f.width * f.height * 4, int(f.rgba.size()));
}

TEST(BlinkPhase, CursorTogglesEvery8FramesAndBlinkEvery16) {
  const struct {
    std::uint64_t frame;
    // The cursor shows while frame / 8 is even and the characters while frame / 16 is even, so the
    // whole pattern repeats every 32 frames. Frame 72 gives 9 and 4: characters on, cursor off.
    bool blink, cursor;
  } cases[] = {{0, true, true},   {7, true, true},   {8, true, false},   {15, true, false},
               {16, false, true}, {23, false, true}, {24, false, false}, {31, false, false},
               {32, true, true},  {70, true, true},  {72, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(BlinkPhase::atFrame(c.frame), (BlinkPhase{c.blink, c.cursor})) << c.frame;
  }
}

TEST(BlinkPhase, NextToggleIsTheNextMultipleOf8) {
  for (auto [now, next] : {std::pair<std::uint64_t, std::uint64_t>{0, 8},
                           {7, 8},
                           {8, 16},
                           {15, 16},
                           {1000003, 1000008}}) {
    // The result lies strictly after `now`: a frame that is a multiple of 8 itself, such as 8,
    // gives the next one, 16.
    EXPECT_EQ(render::nextBlinkToggleFrame(now), next) << now;
    // The phase must change exactly on that frame and not before, which holds at every multiple of
    // 8 because the cursor toggles there.
    EXPECT_NE(BlinkPhase::atFrame(next - 1), BlinkPhase::atFrame(next));
  }
}

// A front end sleeps until this frame: the part of the phase that the screen
// shows holds until then and changes there.
TEST(BlinkPhase, NextChangeIsTheNextToggleOfWhatTheScreenShows) {
  const auto shown = [](std::uint64_t frame, bool cursor) {
    const BlinkPhase phase = BlinkPhase::atFrame(frame);
    return cursor ? phase.cursorVisible : phase.blinkVisible;
  };
  for (const bool cursor : {true, false}) {
    // A hundred frames run through three whole periods of 32, so every position in the pattern is
    // tried as a starting point.
    for (std::uint64_t now = 0; now < 100; ++now) {
      const std::uint64_t next = render::nextPhaseChangeFrame(now, cursor);
      ASSERT_GT(next, now);
      for (std::uint64_t f = now; f < next; ++f) EXPECT_EQ(shown(f, cursor), shown(now, cursor));
      EXPECT_NE(shown(next, cursor), shown(now, cursor)) << now << (cursor ? " cursor" : "");
    }
  }
  // The cursor toggles twice as often as the blinking text, and its toggles
  // are the text's too.
  EXPECT_EQ(render::nextPhaseChangeFrame(17, true), 24u);
  // From frame 17 the next multiple of 8 is 24, but the characters wait for the next multiple of
  // 16, which is 32.
  EXPECT_EQ(render::nextPhaseChangeFrame(17, false), 32u);
}

// The screens that blink and those that do not, and the pictures a blinking
// one shows over the characters' period (2: characters on, +1: cursor on),
// which the page's painter reads by itself with the machine asleep.
TEST(ScreenBlink, WhatBlinksAndThePicturesItShows) {
  const auto screenOf = [](ScreenMode mode, bool blinkingCell, bool cursor) {
    Screen s;
    s.mode = mode;
    // Only the colour is set, not the character, so a cell counts as blinking by its colour alone.
    s.at(3, 5).color = blinkingCell ? 30 : 14;  // blinking yellow, or yellow
    s.cursorVisible = cursor;
    return s;
  };
  const struct {
    const char* name;
    Screen screen;
    bool blinks;
    std::uint64_t step;
    // A part that does not blink has one fixed value, characters on and cursor off, which gives
    // the 2s. Step times pictures is 32 frames in every row, also for still screens, which list
    // the same picture twice.
    std::vector<int> pictures;
  } cases[] = {
      {"still text", screenOf(ScreenMode::Text, false, false), false, 16, {2, 2}},
      {"blinking cell", screenOf(ScreenMode::Text, true, false), true, 16, {2, 0}},
      {"cursor", screenOf(ScreenMode::Text, false, true), true, 8, {3, 2, 3, 2}},
      {"both", screenOf(ScreenMode::Text, true, true), true, 8, {3, 2, 1, 0}},
      {"mode 13", screenOf(ScreenMode::Graphics320x200, true, true), false, 16, {2, 2}},
      {"mode 12", screenOf(ScreenMode::Graphics640x480, true, true), false, 16, {2, 2}},
  };
  Frame shown, raw;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(render::screenBlinks(c.screen), c.blinks);
    const render::BlinkCycle cycle = render::blinkCycle(c.screen);
    EXPECT_EQ(cycle.stepFrames, c.step);
    std::vector<int> pictures;
    for (const BlinkPhase& phase : cycle.steps) pictures.push_back(render::blinkPicture(phase));
    EXPECT_EQ(pictures, c.pictures);
    // The cycle is the shown phase of every frame, past its first period too.
    for (std::uint64_t frame = 0; frame < 200; ++frame) {
      // Frame 100 with a step of 8 is step 12, which wraps to the first of four; by the frame rule
      // 100 is frame 4 of its period, with both parts on.
      EXPECT_EQ(cycle.steps[(frame / cycle.stepFrames) % cycle.steps.size()],
                render::shownPhase(c.screen, BlinkPhase::atFrame(frame)))
          << frame;
    }
    // Phases that are one picture look alike.
    for (const BlinkPhase phase : {BlinkPhase{true, true}, BlinkPhase{true, false},
                                   BlinkPhase{false, true}, BlinkPhase{false, false}}) {
      render::renderScreen(c.screen, phase, raw);
      // shownPhase may change only flags that this screen does not show, so the picture must be
      // the same with the raw phase and with the reduced one.
      render::renderScreen(c.screen, render::shownPhase(c.screen, phase), shown);
      EXPECT_EQ(raw.rgba, shown.rgba) << phase.blinkVisible << phase.cursorVisible;
    }
  }
}

// Once the programs have ended, a text screen shows its cursor where the
// last program left it; a screen that shows it already, or no text, stays.
TEST(ScreenBlink, TheCursorComesBackOnceTheProgramsHaveEnded) {
  const struct {
    ScreenMode mode;
    bool cursor, changed;
  } cases[] = {{ScreenMode::Text, false, true},
               {ScreenMode::Text, true, false},
               {ScreenMode::Graphics320x200, false, false},
               {ScreenMode::Graphics640x480, false, false}};
  for (const auto& c : cases) {
    Screen screen;
    screen.mode = c.mode;
    screen.cursorVisible = c.cursor;
    screen.cursorRow = 7;
    screen.cursorCol = 12;
    Screen before = screen;
    // The return value tells whether the screen was changed, which is so only for a text screen
    // whose cursor was hidden.
    EXPECT_EQ(render::showCursorAfterLastProgram(screen), c.changed) << int(c.mode) << c.cursor;
    // Only the visibility flag is brought up to date in the copy, so the comparison below proves
    // that the cursor's place, row 7 and column 12, and all else stayed as they were.
    before.cursorVisible = before.cursorVisible || c.changed;
    EXPECT_EQ(screen, before) << int(c.mode) << c.cursor;
    EXPECT_EQ(render::screenBlinks(screen), c.mode == ScreenMode::Text);
  }
}

}  // namespace
