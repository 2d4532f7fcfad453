// The animation file format as the player reads it.
#include <gtest/gtest.h>

#include <string>

#include "tools/play/animation.h"

namespace {

using play::ParseError;

// A parse error is recorded as a failure, but the test goes on with an empty animation, so callers
// check the number of commands before they index them.
play::Animation parsed(const std::string& text) {
  auto result = play::parseAnimation(text);
  if (auto* e = std::get_if<ParseError>(&result)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->reason;
    return {};
  }
  return std::get<play::Animation>(result);
}

TEST(AnmFormat, ReadsEachCommand) {
  // The sample mixes both line endings and leaves the last line without one. The comment and the
  // blank line give no command, so eight lines make five commands.
  const play::Animation a = parsed(
      "ANM 1\r\n"
      "# a comment\r\n"
      "\r\n"
      "clear\r\n"
      "text 25 78 15 ☺▒é\r\n"
      "text 3 1 0  two  blanks \n"
      "show 0\n"
      "show 10000");
  ASSERT_EQ(a.commands.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<play::ClearCommand>(a.commands[0]));
  const auto& t = std::get<play::TextCommand>(a.commands[1]);
  EXPECT_EQ(t.row, 25);
  EXPECT_EQ(t.col, 78);
  EXPECT_EQ(t.color, 15);
  EXPECT_EQ(t.bytes, "\x01\xB1\x82");  // code page 437 bytes, the CR taken off
  // A single blank ends the colour field. Further blanks belong to the text, at its end too.
  EXPECT_EQ(std::get<play::TextCommand>(a.commands[2]).bytes, " two  blanks ");
  EXPECT_EQ(std::get<play::ShowCommand>(a.commands[3]).millis, 0);
  EXPECT_EQ(std::get<play::ShowCommand>(a.commands[4]).millis, 10000);
  EXPECT_EQ(play::totalMillis(a), 10000);
}

TEST(AnmFormat, RefusesAnythingElseWithItsLine) {
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"", 1},
      {"ANM 2\nclear\n", 1},
      {"anm 1\n", 1},
      {"ANM 1\nclear 1\n", 2},
      {"ANM 1\nCLEAR\n", 2},
      {"ANM 1\n clear\n", 2},
      {"ANM 1\nshow\n", 2},
      {"ANM 1\nshow -1\n", 2},
      {"ANM 1\nshow 10001\n", 2},
      {"ANM 1\nshow 5x\n", 2},
      {"ANM 1\nshow 99999999999999999999\n", 2},
      {"ANM 1\nshow  5\n", 2},
      {"ANM 1\n\ntext 0 1 7 a\n", 3},
      {"ANM 1\ntext 26 1 7 a\n", 2},
      {"ANM 1\ntext 1 0 7 a\n", 2},
      {"ANM 1\ntext 1 81 7 a\n", 2},
      {"ANM 1\ntext 1 1 16 a\n", 2},
      {"ANM 1\ntext 1 1 -1 a\n", 2},
      {"ANM 1\ntext 1 1 7\n", 2},
      {"ANM 1\ntext 1 1 7 \n", 2},
      {"ANM 1\ntext 1 78 7 abcd\n", 2},         // runs past column 80
      {"ANM 1\ntext 1 1 7 a\tb\n", 2},          // a control character
      {"ANM 1\ntext 1 1 7 \xC3\n", 2},          // broken UTF-8
      {"ANM 1\ntext 1 1 7 \xE2\x82\xAC\n", 2},  // the euro sign: not in code page 437
      {"ANM 1\ntext 1 1 7 a\x7F\n", 2},
      {"ANM 1\n# fine\nshow 1\nmove 1 2\n", 4},
  };
  for (const auto& c : cases) {
    auto result = play::parseAnimation(c.text);
    ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << c.text;
    EXPECT_EQ(std::get<ParseError>(result).line, c.line) << c.text;
  }
}

}  // namespace
