/*
 * Checks text output on a Console used directly, with no program runner around it, so run-time
 * errors arrive as exceptions. The tests place the cursor, print, and read cells, cursor and
 * colour back from the live screen; a false second argument to a print call leaves out the line
 * end. Most of the rules concern the end of a row: the cursor may rest in column 81, and an item
 * too long for the rest of its row moves down whole unless it begins at column 1. The last tests
 * check the code page conversions without a console.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "console/console.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/snapshot.h"

namespace grilli::test {
namespace {

using console::Console;

struct TextOutput : ::testing::Test {
  // Declared before con, which is built on it: members are made in this order and destroyed in
  // reverse, so the platform outlives the console.
  ScriptedPlatform platform;
  Console con{platform, {"TEST"}};
  const console::Screen& s() const { return con.screen(); }
};

// A copy would keep writing into the original's screen.
static_assert(!std::is_copy_constructible_v<console::Console> &&
              !std::is_copy_assignable_v<console::Console>);

TEST_F(TextOutput, EightyCharactersFillARowAndOneLineEndMovesOneRow) {
  con.printText(std::string(80, 'x'), false);
  EXPECT_EQ(s().cursorRow, 1);
  EXPECT_EQ(s().cursorCol, 81);  // past the end of the row
  // The full row did not move the cursor down by itself, so this line end makes one step to row 2
  // and leaves no empty row.
  con.printText("", true);
  EXPECT_EQ(s().cursorRow, 2);
  EXPECT_EQ(s().cursorCol, 1);
  con.printText("y");
  EXPECT_EQ(rowText(s(), 2), "y");
}

TEST_F(TextOutput, ACharacterAfterColumn80StartsTheNextRow) {
  con.locate(3, 80);
  con.printText("a", false);
  // An empty item has nothing to place, so it does not push the waiting cursor to the next row.
  con.printText("", false);
  EXPECT_EQ(s().cursorCol, 81);
  con.locate(3, 80);
  con.printText("ab", false);  // does not fit: starts on row 4
  EXPECT_EQ(rowText(s(), 4), "ab");
}

TEST_F(TextOutput, FitRuleMovesAnItemThatDoesNotFit) {
  con.locate(1, 75);
  // From column 75 six cells are left for 14 characters, so the whole item moves and row 1 stays
  // empty.
  con.printNumber(12345678.0f, false);  // " 1.234568E+07 " is 14 characters
  EXPECT_EQ(rowText(s(), 1), "");
  EXPECT_EQ(rowText(s(), 2), " 1.234568E+07");
  // At column 1 an item longer than a row is printed and runs on.
  con.locate(5, 1);
  con.printText(std::string(100, 'z'), false);
  EXPECT_EQ(rowText(s(), 5), std::string(80, 'z'));
  EXPECT_EQ(rowText(s(), 6), std::string(20, 'z'));
  // An item that exactly fits the rest of the row stays on it.
  con.locate(8, 76);
  // Columns 76 to 80 are exactly five cells.
  con.printText("abcde", false);
  EXPECT_EQ(rowText(s(), 8), std::string(75, ' ') + "abcde");
}

TEST_F(TextOutput, LineEndOnRows24And25ScrollsOnlyTheTextView) {
  for (int row = 1; row <= 25; ++row) {
    con.locate(row, 1);
    // Printed without line ends, so that filling rows 24 and 25 does not scroll already.
    con.printText("row " + std::to_string(row), false);
  }
  con.locate(24, 1);
  // "last" covers the first four characters of "row 24", which gives "last24". The line end then
  // moves rows 2 to 24 up by one, and row 25 stays.
  con.printText("last", true);
  EXPECT_EQ(rowText(s(), 1), "row 2");
  EXPECT_EQ(rowText(s(), 23), "last24");
  EXPECT_EQ(rowText(s(), 24), "");
  EXPECT_EQ(rowText(s(), 25), "row 25");
  EXPECT_EQ(s().cursorRow, 24);
  con.locate(25, 1);
  // A line end on row 25 scrolls the same 24 rows and puts the cursor on row 24, not back on row
  // 25.
  con.printText("", true);
  EXPECT_EQ(rowText(s(), 1), "row 3");
  EXPECT_EQ(rowText(s(), 25), "row 25");
  EXPECT_EQ(s().cursorRow, 24);
}

TEST_F(TextOutput, ShortTextOverALongerOneLeavesTheRest) {
  con.printText("Rahnulia kadessa = 1500", false);
  con.locate(1, 1);
  con.printText("abc", false);
  EXPECT_EQ(rowText(s(), 1), "abcnulia kadessa = 1500");
}

TEST_F(TextOutput, ColoursStickToTheCellsTheyWereWrittenIn) {
  con.setColor(12);
  con.printText("a", false);
  con.setColor(30);
  con.printText("b", false);
  EXPECT_EQ(s().at(1, 1).color, 12);
  EXPECT_EQ(s().at(1, 2).color, 30);
  con.clearScreen();
  EXPECT_EQ(s().at(1, 1).ch, ' ');
  EXPECT_EQ(s().cursorRow, 1);
  EXPECT_EQ(con.color(), 30);  // clearing keeps the current colour
}

TEST_F(TextOutput, OutOfRangeArgumentsAreIllegalFunctionCalls) {
  // True only for an illegal function call. No error and a run-time error of another kind both
  // give false; other exceptions pass through and fail the test.
  auto illegal = [](auto&& f) {
    try {
      f();
    } catch (const console::RuntimeError& e) {
      return e.code == console::RuntimeErrorCode::IllegalFunctionCall;
    }
    return false;
  };
  EXPECT_TRUE(illegal([&] { con.locate(0, 1); }));
  EXPECT_TRUE(illegal([&] { con.locate(26, 1); }));
  EXPECT_TRUE(illegal([&] { con.locate(1, 81); }));
  EXPECT_TRUE(illegal([&] { con.locate(1, 0); }));
  EXPECT_TRUE(illegal([&] { con.setColor(32); }));
  EXPECT_TRUE(illegal([&] { con.setColor(-1); }));
  // The cast is needed to pass a number that is none of the screen modes.
  EXPECT_TRUE(illegal([&] { con.setScreenMode(static_cast<console::ScreenMode>(1)); }));
  EXPECT_TRUE(illegal([&] { Console::charText(256); }));
  // The last row, the last column and colour 31 are still allowed.
  EXPECT_FALSE(illegal([&] { con.locate(25, 80); }));
  EXPECT_FALSE(illegal([&] { con.setColor(31); }));
}

TEST_F(TextOutput, ScreenModesClearOnChangeOnly) {
  con.printText("keep", false);
  con.setScreenMode(console::ScreenMode::Text);
  EXPECT_EQ(rowText(s(), 1), "keep");
  con.setScreenMode(console::ScreenMode::Graphics320x200);
  EXPECT_EQ(s().mode, console::ScreenMode::Graphics320x200);
  EXPECT_EQ(rowText(s(), 1), "");
  // Marks a pixel, to tell a cleared picture from one that was kept.
  con.videoMemory()[5] = 9;
  // Setting the mode that is already on changes nothing, so the 9 stays. Going through another
  // mode and back clears it.
  con.setScreenMode(console::ScreenMode::Graphics320x200);
  EXPECT_EQ(s().video[5], 9);
  con.setScreenMode(console::ScreenMode::Graphics640x480);
  con.setScreenMode(console::ScreenMode::Graphics320x200);
  EXPECT_EQ(s().video[5], 0);
  EXPECT_EQ(s().dac, console::standardPalette13());
}

TEST_F(TextOutput, CharTextGivesOneByte) {
  EXPECT_EQ(Console::charText(1), std::string("\x01"));
  EXPECT_EQ(Console::charText(0x84), std::string("\x84"));
  // Built by length, since the literal "\0" would give an empty string.
  EXPECT_EQ(Console::charText(0), std::string(1, '\0'));
}

TEST(PaletteLiteral, ScreenTextsBecomeCodePage437) {
  using namespace cp437::literals;
  EXPECT_EQ(std::string_view("Sää on: "_cp), std::string_view("S\x84\x84 on: "));
  EXPECT_EQ(std::string_view("Ökä ÄÖ"_cp), std::string_view("\x99k\x84 \x8e\x99"));
  EXPECT_EQ(std::string_view("╔═╗║▓│☺►◄"_cp),
            std::string_view("\xc9\xcd\xbb\xba\xb2\xb3\x01\x10\x11"));
  EXPECT_EQ(cp437::toUtf8("\x84\x01"), "ä☺");
  // A character outside the code page becomes "?" here, while fromUtf8Exactly refuses the whole
  // text.
  EXPECT_EQ(cp437::fromUtf8("äö€"), "\x84\x94?");
  EXPECT_EQ(cp437::fromUtf8Exactly("ä☺ x"), std::optional<std::string>("\x84\x01 x"));
  // In turn: a character the code page lacks, a sequence cut short, a lead byte without its
  // continuation, and a byte that UTF-8 does not use.
  for (const char* refused : {"a€", "\xc3", "\xc3x", "\xff"}) {
    EXPECT_EQ(cp437::fromUtf8Exactly(refused), std::nullopt) << refused;
  }
}

TEST(BlankCells, OnlyTheBlankAnd00h7FhFFhShowNothing) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const bool blank = b == 0x00 || b == 0x20 || b == 0x7F || b == 0xFF;
    // Both functions are held to the same four bytes, so the blank test and the drawn glyph cannot
    // drift apart.
    EXPECT_EQ(cp437::showsBlank(byte), blank) << b;
    EXPECT_EQ(cp437::glyphUtf8(byte) == " ", blank) << b;
  }
}

}  // namespace
}  // namespace grilli::test
