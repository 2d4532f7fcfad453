// The text screen as terminal cells, without a terminal.
#include "console/terminal/frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using terminal::FrameRenderer;
using terminal::GlyphTable;
using terminal::TerminalCell;
using terminal::TerminalShape;

// Here the predicate says yes to each character, so no substitution for a missing glyph can blur
// what the tests check.
FrameRenderer renderer(TerminalShape shape) {
  FrameRenderer r(GlyphTable([](char32_t) { return true; }));
  r.setShape(shape);
  return r;
}

TEST(FrameRenderer, CentresTheScreenAndPaintsOnlyWhatChanged) {
  // The margins are half of what is left over: (30 - 25) / 2 = 2 rows and (100 - 80) / 2 = 10
  // columns. The first free row below is then 2 + 25 = 27.
  const FrameRenderer r = renderer({30, 100, 256, true});
  EXPECT_EQ(r.top(), 2);
  EXPECT_EQ(r.left(), 10);
  EXPECT_EQ(r.rowBelow(), 27);

  console::Screen before;
  const terminal::TextPaint full = r.paintText(before, nullptr);
  EXPECT_TRUE(full.clear);
  EXPECT_EQ(full.cells.size(), static_cast<std::size_t>(console::kRows * console::kCols));

  console::Screen after = before;
  // Screen positions count from 1 and terminal cells from 0: row 3 becomes 2 + 3 - 1 = 4, column 5
  // becomes 10 + 5 - 1 = 14. In 0x1C the low four bits are colour 12 and the bit above them is the
  // blinking.
  after.at(3, 5) = {0x84, 0x1C};  // ä, blinking light red
  after.cursorRow = 25;
  after.cursorCol = 81;  // past the end of the row: drawn in column 80
  after.cursorVisible = true;
  const terminal::TextPaint diff = r.paintText(after, &before);
  EXPECT_FALSE(diff.clear);
  ASSERT_EQ(diff.cells.size(), 1u);
  EXPECT_EQ(diff.cells[0], (TerminalCell{4, 14, L'ä', terminal::kBlackPair + 12, false, true}));
  // Row 25 becomes 2 + 25 - 1 = 26. Column 81 is first held to 80, which gives 10 + 80 - 1 = 89.
  EXPECT_EQ(diff.cursorRow, 26);
  EXPECT_EQ(diff.cursorCol, 89);
  EXPECT_TRUE(diff.cursorVisible);
}

TEST(FrameRenderer, BrightColoursAreBoldWithoutColourPairs) {
  const FrameRenderer r = renderer({25, 80, 0, false});
  // Colours 8 to 15 are the bright ones; a blinking cell keeps its brightness.
  for (int color = 0; color < 32; ++color) {
    // Masking with 15 takes the blink bit away: 24 is blinking colour 8 and bold, 16 is blinking
    // colour 0 and not.
    EXPECT_EQ(r.cell(0, 0, {'x', static_cast<std::uint8_t>(color)}).bold, (color & 15) >= 8)
        << color;
  }
  EXPECT_EQ(r.cell(0, 0, {'x', 15}).pair, 0);
}

TEST(FrameRenderer, TooSmallTerminalGetsTheNoticeInsideIt) {
  const FrameRenderer r = renderer({10, 40, 256, true});
  EXPECT_FALSE(r.fits());
  const terminal::TextPaint notice = r.paintNotice();
  EXPECT_TRUE(notice.clear);
  // An empty notice would pass the loop below without a single check.
  ASSERT_FALSE(notice.cells.empty());
  for (const TerminalCell& c : notice.cells) {
    EXPECT_TRUE(c.row >= 0 && c.row < 10 && c.col >= 0 && c.col < 40) << c.row << "," << c.col;
  }
  // "aa bb" fills the width of 5 exactly and stays on one line; a word longer than the width is
  // cut instead of running over.
  EXPECT_EQ(terminal::wrapWords("aa bb cc", 5), (std::vector<std::string>{"aa bb", "cc"}));
  EXPECT_EQ(terminal::wrapWords("abcdefg", 3), (std::vector<std::string>{"abc", "def", "g"}));
}

TEST(FrameRenderer, PromptGoesBelowTheLastUsedRow) {
  const FrameRenderer r = renderer({25, 80, 256, true});
  console::Screen s;
  for (auto& c : s.cells) c = {' ', 7};
  s.at(12, 1) = {'x', 7};
  s.cursorRow = 3;
  s.cursorCol = 1;
  EXPECT_EQ(r.rowBelowLastUse(s), 12);  // 0-based: the row after row 12
  // The cursor now stands below the last text, so its row counts as used too.
  s.cursorRow = 20;
  s.cursorCol = 5;
  EXPECT_EQ(r.rowBelowLastUse(s), 20);
}

}  // namespace
