/*
 * Runs inputNumber and inputText on a scripted platform whose keys are queued before the program
 * starts. The tests then compare the returned answer with what the screen shows: prompt, echo,
 * refusal messages and cursor. Rows and columns count from 1, and many tests first place the
 * cursor with locate so that the expected rows are known.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/run_scripted.h"
#include "tests/support/snapshot.h"

namespace grilli::test {
namespace {

using console::Console;

TEST(LineInput, PromptGetsQuestionMarkAndBlankAndTheLineEchoes) {
  ScriptedPlatform p;
  p.line("12");
  // Starts at a value the script never types, so an answer that was not stored shows.
  float got = -1;
  runScripted(p, [&](Console& con) {
    con.locate(16, 1);
    got = con.inputNumber("Kunka monta nakkia ostat ?");
    EXPECT_EQ(con.screen().cursorRow, 17);
    EXPECT_EQ(con.screen().cursorCol, 1);
  });
  EXPECT_EQ(got, 12);
  // The prompt's own question mark stays, and inputNumber adds another one and a blank.
  EXPECT_EQ(rowText(p.screen(), 16), "Kunka monta nakkia ostat ?? 12");
}

// A refused number line stays on its row, the reasons follow below it after
// a blank row, and the prompt comes again under them.
struct Refusal {
  std::string line;
  std::vector<std::string> below;
};

TEST(LineInput, ARefusedNumberShowsWhyAndAsksAgain) {
  const Refusal refusals[] = {
      {"12abc", {"", "Redo from start"}},
      {"1E39", {"", "Overflow", "Redo from start"}},  // beyond the single range
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.line);
    ScriptedPlatform p;
    // The first line is refused and the second one answers the repeated prompt; without it the
    // input would have no valid answer to return.
    p.line(r.line).line("7");
    float got = -1;
    runScripted(p, [&](Console& con) {
      con.locate(10, 1);
      got = con.inputNumber("Hinta");
    });
    EXPECT_EQ(got, 7);
    EXPECT_EQ(rowText(p.screen(), 10), "Hinta? " + r.line);
    // Row 10 holds the refused line, so the messages start at 11. After the loop, row is the one
    // just below them: 13 for 12abc and 14 for 1E39.
    int row = 11;
    for (const std::string& text : r.below) EXPECT_EQ(rowText(p.screen(), row++), text);
    EXPECT_EQ(rowText(p.screen(), row), "Hinta? 7");
  }
}

TEST(LineInput, TextAnswerIsTrimmedAndACommaIsRefused) {
  ScriptedPlatform p;
  p.line("a,b").line("  k  ");
  std::string got;
  runScripted(p, [&](Console& con) {
    con.locate(13, 1);
    got = con.inputText("Miten ois? (k/e)");
  });
  EXPECT_EQ(got, "k");
  EXPECT_EQ(rowText(p.screen(), 13), "Miten ois? (k/e)? a,b");
  // Row 14 between the refused line and the message is the blank one.
  EXPECT_EQ(rowText(p.screen(), 15), "Redo from start");
}

TEST(LineInput, EditingRedrawsTheLineAndEnterLeavesTheCursorBelow) {
  ScriptedPlatform p;
  // 123 loses its last two digits to the backspaces and gains a 9, which leaves 19.
  p.key("1").key("2").key("3").key("\b").key("\b").key("9").key(enter());
  float got = 0;
  runScripted(p, [&](Console& con) {
    con.locate(5, 1);
    got = con.inputNumber("x");
  });
  EXPECT_EQ(got, 19);
  EXPECT_EQ(rowText(p.screen(), 5), "x? 19");
  EXPECT_EQ(p.screen().cursorRow, 6);
}

TEST(LineInput, LongLineOnTheLastRowScrollsTheView) {
  ScriptedPlatform p;
  p.line(std::string(100, '1'));
  runScripted(p, [&](Console& con) {
    con.locate(1, 1);
    con.printText("top");
    con.locate(24, 1);
    con.inputText("t");
  });
  // Typing past row 24 scrolled once, and the line end after Enter again.
  EXPECT_EQ(rowText(p.screen(), 1), "");
  // The prompt takes 3 of the 80 columns, so 77 digits fit beside it and the other 23 wrap. The
  // line began on row 24, and two scrolls moved it up to 22.
  EXPECT_EQ(rowText(p.screen(), 22), "t? " + std::string(77, '1'));
  EXPECT_EQ(rowText(p.screen(), 23), std::string(23, '1'));
  EXPECT_EQ(rowText(p.screen(), 24), "");
  EXPECT_EQ(p.screen().cursorRow, 24);
}

// The 256th letter rings the bell and is dropped; the 255 before it are still returned on Enter.
TEST(LineInput, TooLongALineRingsTheBell) {
  ScriptedPlatform p;
  p.line(std::string(256, 'a'));
  std::string got;
  runScripted(p, [&](Console& con) { got = con.inputText("t"); });
  EXPECT_EQ(got.size(), 255u);
  EXPECT_EQ(p.bells, 1);
}

TEST(LineInput, TypedLettersArriveAsCodePage437Bytes) {
  ScriptedPlatform p;
  p.line("\x84\x94");
  std::string got;
  runScripted(p, [&](Console& con) { got = con.inputText("t"); });
  EXPECT_EQ(got, "\x84\x94");
}

}  // namespace
}  // namespace grilli::test
