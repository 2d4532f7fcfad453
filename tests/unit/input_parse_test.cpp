/*
 * Checks how a typed line turns into a number or a text answer. Number lines go through
 * parseNumberLine, where the status tells an accepted line from a refused or overflowing one. Text
 * lines go through parseTextLine, which returns an empty optional for a refusal. Failure messages
 * put the line in quotes so that blanks show.
 */
#include <gtest/gtest.h>

#include "console/internal/input_parse.h"

namespace {

using console::NumberParse;
using Status = NumberParse::Status;

// Blanks and tabs drop out even between digits, so "1 2" is 12, and missing digits count as 0 or
// as no exponent. &HFFFF wraps as a signed 16-bit number, 65535 - 65536 = -1, while the wider
// &H10000 stays 65536. A bare & means octal: &17 is 8 + 7 = 15.
TEST(NumberLine, ReadsWhatTheMachineReads) {
  struct Case {
    const char* line;
    float value;
  };
  // clang-format off
  const Case cases[] = {
      {"", 0},           {"   ", 0},          {"5", 5},          {"-5", -5},       {"+5", 5},
      {"1 2", 12},       {" 1\t2 ", 12},      {".5", 0.5f},      {"1E3", 1000},    {"1e3", 1000},
      {"2D2", 200},      {"2d-2", 0.02f},     {"1.5E+2", 150},   {"- 3", -3},      {"&H1F", 31},
      {"&hff", 255},     {"&HFFFF", -1},      {"&O17", 15},      {"&o777", 511},   {"&17", 15},
      {"&H10000", 65536}, {"0.1", 0.1f},      {"9.5", 9.5f},     {"-", 0},         {".", 0},
      {"1E", 1},         {"007", 7},          {"3.4E38", 3.4e38f}, {"1E-50", 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    const NumberParse p = console::parseNumberLine(c.line);
    EXPECT_EQ(p.status, Status::Ok) << '"' << c.line << '"';
    EXPECT_EQ(p.value, c.value) << '"' << c.line << '"';
  }
}

// The border with the accepted lines is narrow: 1E reads as 1 but E5 is refused, and a lone -
// reads as 0 but --5 is refused.
TEST(NumberLine, RefusesWhatIsLeftOver) {
  for (const char* line :
       {"12abc", "abc", "1,2", "5 k", "1.2.3", "E5", "&HZZ", "1E5.5", "--5", "$5"}) {
    EXPECT_EQ(console::parseNumberLine(line).status, Status::Redo) << '"' << line << '"';
  }
}

// The largest single is about 3.4028E38, so 3.5E38 lies just past it. &H100000000 is 2^32, which a
// single could hold, so that case pins a limit on the hex number itself.
TEST(NumberLine, TooLargeForASingleIsOverflow) {
  for (const char* line : {"3.5E38", "-1E39", "1E99999", "&H100000000"}) {
    EXPECT_EQ(console::parseNumberLine(line).status, Status::Overflow) << '"' << line << '"';
  }
}

TEST(NumberLine, RoundsToSingle) {
  EXPECT_EQ(console::parseNumberLine("0.1").value, 0.1f);
  // 2^24 + 1 lies halfway between two singles; the tie goes to the even one, 2^24.
  EXPECT_EQ(console::parseNumberLine("16777217").value, 16777216.0f);
}

TEST(TextLine, TrimsQuotesAndRefusesCommas) {
  struct Case {
    const char* line;
    const char* text;  // nullptr: refused
  };
  // Quotes keep blanks and commas, and the closing one may be missing, but nothing except blanks
  // may follow it.
  const Case cases[] = {
      {"k", "k"},
      {"  k  ", "k"},
      {"", ""},
      {"K", "K"},
      {"two words ", "two words"},
      {"\"  a, b  \"", "  a, b  "},
      {"  \"quoted\"  ", "quoted"},
      {"\"open quote", "open quote"},
      {"a,b", nullptr},
      {"k,", nullptr},
      {"\"a\" b", nullptr},
  };
  for (const auto& c : cases) {
    const auto text = console::parseTextLine(c.line);
    if (c.text == nullptr) {
      EXPECT_FALSE(text.has_value()) << '"' << c.line << '"';
    } else {
      // ASSERT leaves the test here, so the dereference below never meets an empty optional.
      ASSERT_TRUE(text.has_value()) << '"' << c.line << '"';
      EXPECT_EQ(*text, c.text);
    }
  }
}

}  // namespace
