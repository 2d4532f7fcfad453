// Sequences that come in pieces: reads at given moments go through the
// joiner and the key translator, and only the keys typed come out.
#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "console/platform.h"
#include "console/terminal/key_translator.h"
#include "console/terminal/sequence_joiner.h"

namespace {

using console::Key;
using terminal::RawInput;

// What one read of the terminal returns, and the moment in seconds at which it does.
struct Read {
  double at;
  std::string bytes;
};

struct SplitCase {
  const char* what;
  std::vector<Read> reads;
  std::vector<Key> keys;  // after every wait is over
  // The terminal was asked at start-up, and its answer has not come in full.
  bool answerAwaited = false;
};
// GoogleTest finds this by its argument type and prints the case's name instead of raw bytes with
// escapes in them.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

Key key(char c) { return Key(1, c); }
Key altKey(char c) { return console::extendedKey(console::altCharacterScanCode(c)); }

// A byte every `gap` seconds from `start`.
std::vector<Read> trickled(const std::string& bytes, double start, double gap) {
  // Cuts a sequence at every place it can be cut: "abc" from 0 with a gap of 0.05 arrives at 0,
  // 0.05 and 0.1.
  std::vector<Read> reads;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    reads.push_back({start + static_cast<double>(i) * gap, bytes.substr(i, 1)});
  }
  return reads;
}

// Puts later reads behind a trickle. Nothing is sorted, so the times in b must follow those in a.
std::vector<Read> operator+(std::vector<Read> a, const std::vector<Read>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class SplitSequences : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitSequences, OnlyTheTypedKeysComeOut) {
  const terminal::KeyTranslator translator;
  terminal::SequenceJoiner joiner;
  if (GetParam().answerAwaited) joiner.awaitAnswer();
  std::vector<Key> keys;
  double last = 0;
  for (const Read& r : GetParam().reads) {
    EXPECT_FALSE(translator.translate(joiner.expire(r.at), keys));
    EXPECT_FALSE(
        translator.translate(joiner.join(terminal::rawInputsFromBytes(r.bytes), r.at), keys));
    last = r.at;
  }
  EXPECT_FALSE(translator.translate(joiner.expire(last + terminal::kAnswerWaitSeconds), keys));
  EXPECT_FALSE(joiner.deadline().has_value());
  EXPECT_EQ(keys, GetParam().keys);
}

const std::string kDeviceAttributes = "\033[?62;4;22c";
// Height comes before width in this answer: 16 pixels high, 8 wide.
const std::string kCellSize = "\033[6;16;8t";
const std::string kKittyReply = "\033_Gi=31;OK\033\\";

INSTANTIATE_TEST_SUITE_P(
    Answers, SplitSequences,
    testing::Values(
        SplitCase{"device_attributes_in_two_pieces",
                  {{0.0, "\033[?62"}, {0.2, ";4;22c"}, {0.5, "4"}},
                  {key('4')}},
        SplitCase{"device_attributes_a_byte_every_50_ms",
                  trickled(kDeviceAttributes, 0.0, 0.05) + std::vector<Read>{{1.0, "x"}},
                  {key('x')}},
        SplitCase{"every_answer_a_byte_every_50_ms",
                  trickled(kKittyReply + kCellSize + kDeviceAttributes, 0.0, 0.05),
                  {}},
        SplitCase{"cell_size_in_two_pieces", {{0.0, "\033[6;1"}, {0.3, "6;8t"}}, {}},
        SplitCase{"kitty_reply_cut_at_its_terminator",
                  {{0.0, "\033_Gi=31;OK\033"}, {0.1, "\\"}, {0.2, "x"}},
                  {key('x')}},
        SplitCase{"kitty_reply_never_terminated",
                  {{0.0, "\033_Gi=31;OK"}, {0.1, ";more"}, {2.0, "x"}},
                  {key('x')}},
        SplitCase{"keys_before_and_after_a_split_answer",
                  {{0.0, "a\033[?6"}, {0.3, "2c"}, {0.4, "b"}},
                  {key('a'), key('b')}},
        SplitCase{"esc_alone_is_the_esc_key_after_its_wait",
                  {{0.0, "\033"}, {1.0, "1"}},
                  {key('\033'), key('1')}},
        SplitCase{"esc_then_a_key_soon_after_are_two_keys",
                  {{0.0, "\033"}, {0.05, "1"}},
                  {key('\033'), key('1')}},
        SplitCase{"esc_and_bracket_alone_are_dropped", {{0.0, "\033["}, {1.0, "2"}}, {key('2')}},
        SplitCase{"esc_alone_then_a_bracket_later_are_two_keys",
                  {{0.0, "\033"}, {1.0, "["}},
                  {key('\033'), key('[')}},
        SplitCase{"keys_long_after_a_cut_off_answer_are_keys",
                  {{0.0, "\033[?62"}, {2.0, "5"}},
                  {key('5')}},
        SplitCase{"an_esc_that_breaks_off_a_sequence_starts_the_next",
                  {{0.0, "\033[1\033[?6"}, {0.3, "2c"}},
                  {}},
        SplitCase{"an_application_key_cut_after_its_o",
                  {{0.0, "\033O"}, {0.05, "P"}},
                  {console::extendedKey(console::scan::kF1)}},
        SplitCase{"esc_o_then_a_byte_that_ends_no_sequence_is_alt_o",
                  {{0.0, "\033O"}, {0.05, "1"}},
                  {altKey('O'), key('1')}},
        SplitCase{"esc_o_left_alone_is_alt_o_after_the_short_wait",
                  {{0.0, "\033O"}, {0.5, "x"}},
                  {altKey('O'), key('x')}}));

// While the answer to the start-up query is still to come, an Esc alone may
// be its first piece: whatever comes after it is no key, and the player's
// Esc is the Esc key all the same, after the longer wait.
INSTANTIATE_TEST_SUITE_P(
    AwaitedAnswer, SplitSequences,
    testing::Values(SplitCase{"its_esc_long_before_the_rest",
                              {{0.0, "\033"}, {0.4, "[?62;4;22c"}, {0.5, "1"}},
                              {key('1')},
                              true},
                    SplitCase{"every_answer_with_its_esc_alone_first",
                              {{0.0, "\033"},
                               {0.5, "_Gi=31;OK\033\\"},
                               {0.6, "\033"},
                               {1.2, "[6;16;8t"},
                               {1.3, "\033"},
                               {2.0, "[?62;4;22c"}},
                              {},
                              true},
                    SplitCase{"an_esc_alone_is_the_esc_key_after_the_answers_wait",
                              {{0.0, "\033"}, {1.5, "1"}},
                              {key('\033'), key('1')},
                              true},
                    SplitCase{"an_esc_then_a_key_are_two_keys",
                              {{0.0, "\033"}, {0.3, "1"}},
                              {key('\033'), key('1')},
                              true},
                    SplitCase{"once_the_answer_has_come_an_esc_waits_briefly_again",
                              {{0.0, kDeviceAttributes}, {0.5, "\033"}, {0.8, "["}},
                              {key('\033'), key('[')},
                              true}));

TEST(SplitSequenceWait, AnEscWaitsBrieflyAndAnAnswerLonger) {
  terminal::SequenceJoiner joiner;
  EXPECT_FALSE(joiner.deadline().has_value());
  // An Esc may be the start of an answer, so it is held back at first.
  EXPECT_TRUE(joiner.join(terminal::rawInputsFromBytes("\033"), 10.0).empty());
  ASSERT_TRUE(joiner.deadline().has_value());
  EXPECT_DOUBLE_EQ(*joiner.deadline(), 10.0 + terminal::kEscapeWaitSeconds);
  // Still waiting just before the limit: nothing yet.
  EXPECT_TRUE(joiner.expire(10.0 + terminal::kEscapeWaitSeconds - 0.01).empty());
  // Now the held bytes can only be an answer, not the Esc key. The longer wait applies, counted
  // from this read and not from the Esc at 10.0.
  EXPECT_TRUE(joiner.join(terminal::rawInputsFromBytes("[?6"), 10.1).empty());
  EXPECT_DOUBLE_EQ(*joiner.deadline(), 10.1 + terminal::kAnswerWaitSeconds);
  EXPECT_GT(terminal::kAnswerWaitSeconds, 0.2);   // the pause inside a late answer
  EXPECT_GT(terminal::kEscapeWaitSeconds, 0.05);  // a terminal answering a byte at a time
  EXPECT_LE(terminal::kEscapeWaitSeconds, 0.2);   // the Esc key is not kept waiting
}

TEST(SplitSequenceWait, TheWaitIsOverAtItsDeadline) {
  const terminal::KeyTranslator translator;
  std::vector<Key> keys;
  // An Esc and its O wait as briefly as an Esc alone, and come out as they
  // came on the dot.
  terminal::SequenceJoiner esc;
  EXPECT_TRUE(esc.join(terminal::rawInputsFromBytes("\033O"), 4.0).empty());
  ASSERT_TRUE(esc.deadline().has_value());
  EXPECT_DOUBLE_EQ(*esc.deadline(), 4.0 + terminal::kEscapeWaitSeconds);
  translator.translate(esc.expire(*esc.deadline()), keys);
  EXPECT_EQ(keys, std::vector<Key>{altKey('O')});
  // A read that comes on the dot of a held answer's deadline belongs to no
  // answer, even when nothing took the held part away first.
  terminal::SequenceJoiner answer;
  EXPECT_TRUE(answer.join(terminal::rawInputsFromBytes("\033[?6"), 10.0).empty());
  keys.clear();
  translator.translate(answer.join(terminal::rawInputsFromBytes("2c"), 11.0), keys);
  EXPECT_EQ(keys, (std::vector<Key>{key('2'), key('c')}));
}

// A key that curses has already decoded can't continue a sequence of bytes.
TEST(SplitSequenceWait, ADecodedKeyEndsWhatIsHeld) {
  const terminal::KeyTranslator translator;
  terminal::SequenceJoiner joiner;
  std::vector<Key> keys;
  translator.translate(joiner.join(terminal::rawInputsFromBytes("\033"), 0.0), keys);
  // The Esc is released at once, without its wait, and ahead of the arrow key, so the order of
  // typing is kept.
  translator.translate(joiner.join({RawInput{true, KEY_UP}}, 0.01), keys);
  EXPECT_EQ(keys, (std::vector<Key>{key('\033'), console::extendedKey(console::scan::kUp)}));
  EXPECT_FALSE(joiner.deadline().has_value());
}

}  // namespace
