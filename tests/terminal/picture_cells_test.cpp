// Mode 13's picture in terminal cells, without a terminal.
#include "console/terminal/picture_cells.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using terminal::PictureCell;
using terminal::PictureCells;
using terminal::renderPicture;

// A picture in colour 1 on the left half and colour 2 on the right; colour
// 1 pure red, colour 2 pure blue, everything else black.
console::Screen halves() {
  console::Screen s;
  s.mode = console::ScreenMode::Graphics320x200;
  s.dac.fill(0);
  s.dac[3] = 63;
  s.dac[8] = 63;
  for (int y = 0; y < console::kVideoHeight; ++y) {
    for (int x = 0; x < console::kVideoWidth; ++x) {
      s.video[static_cast<std::size_t>(y * console::kVideoWidth + x)] = x < 160 ? 1 : 2;
    }
  }
  return s;
}

// The colour a cell shows over most of its area.
int shownColor(const PictureCell& c) { return c.ch == U' ' ? c.bg : c.fg; }

TEST(PictureCells, BlackWhileEveryColourInUseIsBlack) {
  console::Screen s = halves();
  s.dac.fill(0);
  EXPECT_EQ(renderPicture(s, 25, 80, 256, true).cells.size(), 0u);
  s = halves();
  s.video.fill(0);  // only colour 0, which is black
  EXPECT_EQ(renderPicture(s, 25, 80, 256, true).cells.size(), 0u);
  EXPECT_EQ(renderPicture(halves(), 25, 80, 2, true).cells.size(), 0u);  // no colours to speak of
}

TEST(PictureCells, FillsAsMuchOfTheTerminalAsThe4To3ScreenAllows) {
  struct Case {
    int rows, cols;
  };
  for (const Case c : {Case{25, 80}, Case{50, 200}, Case{60, 80}, Case{24, 40}}) {
    const PictureCells p = renderPicture(halves(), c.rows, c.cols, 256, true);
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    ASSERT_EQ(p.cells.size(), static_cast<std::size_t>(p.rows * p.cols));
    EXPECT_TRUE(p.rows == c.rows || p.cols == c.cols);  // one side fills the terminal
    EXPECT_LE(p.rows, c.rows);
    EXPECT_LE(p.cols, c.cols);
    // Cells half as wide as high: 4:3 means about 8 columns for 3 rows.
    EXPECT_NEAR(p.cols / (2.0 * p.rows), 4.0 / 3.0, 2.0 / p.rows);
    EXPECT_EQ(p.top, (c.rows - p.rows) / 2);
    EXPECT_EQ(p.left, (c.cols - p.cols) / 2);
  }
}

TEST(PictureCells, NearestColoursOfTheTerminal) {
  struct Case {
    int colors;
    int red, blue;
  };
  // xterm's cube red and blue with 256 colours; ANSI red and blue (bright or
  // not) with 16 and 8; the values themselves with direct colour.
  for (const Case c :
       {Case{256, 196, 21}, Case{16, 9, 12}, Case{8, 1, 4}, Case{1 << 24, 0xFF0000, 0x0000FF}}) {
    SCOPED_TRACE(c.colors);
    const PictureCells p = renderPicture(halves(), 25, 80, c.colors, true);
    ASSERT_GT(p.cols, 4);
    for (int row = 0; row < p.rows; ++row) {
      EXPECT_EQ(shownColor(p.at(row, 0)), c.red) << row;
      EXPECT_EQ(shownColor(p.at(row, p.cols - 1)), c.blue) << row;
    }
    for (const PictureCell& cell : p.cells) {
      EXPECT_LT(cell.fg, c.colors);
      EXPECT_LT(cell.bg, c.colors);
    }
  }
}

TEST(PictureCells, BlocksOnlyWhereTheTerminalHasThem) {
  std::set<char32_t> withBlocks, withoutBlocks;
  for (const PictureCell& c : renderPicture(halves(), 25, 81, 256, true).cells)
    withBlocks.insert(c.ch);
  for (const PictureCell& c : renderPicture(halves(), 25, 81, 256, false).cells)
    withoutBlocks.insert(c.ch);
  for (char32_t ch : withBlocks)
    EXPECT_TRUE(ch == U' ' || (ch >= 0x2580 && ch <= 0x259F)) << static_cast<std::uint32_t>(ch);
  EXPECT_EQ(withoutBlocks, std::set<char32_t>{U' '});
}

}  // namespace
