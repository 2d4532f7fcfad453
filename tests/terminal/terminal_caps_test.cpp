// What the terminal can show, from its hints and its answers, and the
// asking itself through a pseudo-terminal that answers or keeps silent.
#include "console/terminal/terminal_caps.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <thread>

#include "console/terminal/terminal_query.h"

namespace {

using terminal::ColorDepth;
using terminal::PictureProtocol;
using terminal::TerminalAnswers;
using terminal::TerminalHints;

// The id 31 must match for the reply to count: the same text under id 7 is ignored in the cases
// below, and the choice falls back to Blocks.
constexpr std::string_view kKittyOk = "\033_Gi=31;OK\033\\";
// An error still carries id 31, so it proves that the terminal understands the protocol; the
// choice is Kitty just as for OK.
constexpr std::string_view kKittyError = "\033_Gi=31;EINVAL:bad format\033\\";
// The parameter 4, standing alone between semicolons, is what announces sixel. The plain reply
// below has no such 4, and a 14 or 44 does not count as one.
constexpr std::string_view kXtermVt340 = "\033[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kXtermPlain = "\033[?64;1;2;6;9;15;16;22;28c";
// Height comes before width in this reply: 6;16;8 is a cell 8 wide and 16 high.
constexpr std::string_view kCellSize = "\033[6;16;8t";

// The common starting point of the protocol cases. Hints not set here keep their defaults, so each
// case changes only the one or two that it is about.
TerminalHints xterm() {
  TerminalHints h;
  h.term = "xterm-256color";
  h.terminfoColors = 256;
  return h;
}

struct ProtocolCase {
  // Also the name gtest gives the test, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* what;
  TerminalHints hints;
  std::optional<std::string> answer;  // nothing: no answer in time
  PictureProtocol picture;
};
void PrintTo(const ProtocolCase& c, std::ostream* os) { *os << c.what; }

// Takes the hints by value, so a case can alter its own copy inside an initializer and leave the
// others as they were.
TerminalHints with(TerminalHints h, const std::function<void(TerminalHints&)>& change) {
  change(h);
  return h;
}
// The views are copied into the result before the call returns, so temporaries may be passed as
// parts.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (const std::string_view p : parts) s += p;
  return s;
}

class PictureProtocolChoice : public testing::TestWithParam<ProtocolCase> {};

// Runs both stages together: the raw bytes are parsed into answers, and these are weighed against
// the hints. A case thus fails if either stage goes wrong.
TEST_P(PictureProtocolChoice, FollowsTheAnswersAndTheHints) {
  const ProtocolCase& c = GetParam();
  std::optional<TerminalAnswers> answers;
  // Parsing is skipped when there was no answer, so that detectCaps gets an empty optional. A
  // garbled answer takes the other path, as parsed answers with nothing useful in them.
  if (c.answer) answers = terminal::parseAnswers(*c.answer);
  EXPECT_EQ(terminal::detectCaps(c.hints, answers).picture, c.picture);
}

// Taken together the cases fix an order of precedence. A known word in graphics decides first,
// even inside tmux; then a multiplexer means Blocks whatever was answered; then Kitty wins over
// Sixel. A Konsole of version 230804 gets Sixel though its reply does not list it, while 210800
// does not. A word that is not known, such as "pixels", leaves the choice to detection.
INSTANTIATE_TEST_SUITE_P(
    Answers, PictureProtocolChoice,
    testing::Values(
        ProtocolCase{"sixel_in_device_attributes", xterm(), std::string(kXtermVt340),
                     PictureProtocol::Sixel},
        ProtocolCase{"no_sixel_in_device_attributes", xterm(), std::string(kXtermPlain),
                     PictureProtocol::Blocks},
        ProtocolCase{"kitty_reply_ok", xterm(), cat({kKittyOk, kCellSize, "\033[?62;22c"}),
                     PictureProtocol::Kitty},
        ProtocolCase{"kitty_reply_error_still_speaks_kitty", xterm(),
                     cat({kKittyError, "\033[?62c"}), PictureProtocol::Kitty},
        ProtocolCase{"kitty_before_sixel", xterm(), cat({kKittyOk, kXtermVt340}),
                     PictureProtocol::Kitty},
        ProtocolCase{"kitty_reply_of_another_id", xterm(), cat({"\033_Gi=7;OK\033\\", kXtermPlain}),
                     PictureProtocol::Blocks},
        ProtocolCase{"no_answer", xterm(), std::nullopt, PictureProtocol::Blocks},
        ProtocolCase{"garbled_answer", xterm(), std::string("\033[?6\0334;c\033_Gi=3"),
                     PictureProtocol::Blocks},
        ProtocolCase{"four_only_as_part_of_a_number", xterm(), std::string("\033[?64;14;44c"),
                     PictureProtocol::Blocks},
        ProtocolCase{"sixel_reply_cut_off", xterm(), std::string("\033[?63;1;4"),
                     PictureProtocol::Blocks},
        ProtocolCase{"inside_tmux_whatever_it_answers",
                     with(xterm(), [](TerminalHints& h) { h.insideTmux = true; }),
                     cat({kKittyOk, kXtermVt340}), PictureProtocol::Blocks},
        ProtocolCase{"inside_screen",
                     with(xterm(), [](TerminalHints& h) { h.insideScreen = true; }),
                     std::string(kXtermVt340), PictureProtocol::Blocks},
        ProtocolCase{"multiplexer_term_over_ssh",
                     with(xterm(), [](TerminalHints& h) { h.term = "tmux-256color"; }),
                     std::string(kXtermVt340), PictureProtocol::Blocks},
        ProtocolCase{"konsole_that_does_not_list_sixel",
                     with(xterm(), [](TerminalHints& h) { h.konsoleVersion = "230804"; }),
                     std::string(kXtermPlain), PictureProtocol::Sixel},
        ProtocolCase{"old_konsole",
                     with(xterm(), [](TerminalHints& h) { h.konsoleVersion = "210800"; }),
                     std::string(kXtermPlain), PictureProtocol::Blocks},
        ProtocolCase{"forced_blocks_over_a_sixel_answer",
                     with(xterm(), [](TerminalHints& h) { h.graphics = "blocks"; }),
                     std::string(kXtermVt340), PictureProtocol::Blocks},
        ProtocolCase{"forced_kitty_without_answer",
                     with(xterm(), [](TerminalHints& h) { h.graphics = "KITTY"; }), std::nullopt,
                     PictureProtocol::Kitty},
        ProtocolCase{"forced_sixel_even_in_tmux",
                     with(xterm(),
                          [](TerminalHints& h) {
                            // Two rules pull apart here: tmux alone would give Blocks, but the
                            // forced word wins, and it needs no answer from the terminal.
                            h.graphics = "sixel";
                            h.insideTmux = true;
                          }),
                     std::nullopt, PictureProtocol::Sixel},
        ProtocolCase{"auto_is_detection",
                     with(xterm(), [](TerminalHints& h) { h.graphics = "auto"; }),
                     std::string(kXtermVt340), PictureProtocol::Sixel},
        ProtocolCase{"unknown_word_is_detection",
                     with(xterm(), [](TerminalHints& h) { h.graphics = "pixels"; }),
                     std::string(kXtermPlain), PictureProtocol::Blocks}),
    [](const testing::TestParamInfo<ProtocolCase>& c) { return std::string(c.param.what); });

// The colours, and those of the description's own numbers, which are what
// is left where 24-bit colour needs a description of the program's own that
// cannot be made.
TEST(ColourDepth, TrueColourWhereClaimedOrDescribed) {
  using enum ColorDepth;
  struct Case {
    const char* colorTerm;
    // The number of colours from the terminal description; 0 is treated like 8.
    int colors;
    // Set when the description itself offers direct colour, which is enough for TrueColor with an
    // empty colorTerm.
    bool direct;
    bool screen;
    ColorDepth want;
    ColorDepth indexed;
  };
  // The two expected depths can differ. With "truecolor" and 16 colours the first is TrueColor and
  // the second Colors16; with 16777216 direct colours the second is capped at Colors256. Inside
  // screen the claim of 24-bit colour is not believed, and both are Colors256.
  for (const Case c : {
           Case{"truecolor", 256, false, false, TrueColor, Colors256},
           Case{"24BIT", 256, false, false, TrueColor, Colors256},
           Case{"truecolor", 16, false, false, TrueColor, Colors16},
           Case{"", 16777216, true, false, TrueColor, Colors256},
           Case{"", 256, false, false, Colors256, Colors256},
           Case{"yes", 256, false, false, Colors256, Colors256},
           Case{"truecolor", 256, false, true, Colors256, Colors256},  // screen
           Case{"truecolor", 8, false, false, Colors8, Colors8},       // too few numbers
           Case{"", 16, false, false, Colors16, Colors16},
           Case{"", 8, false, false, Colors8, Colors8},
           Case{"", 0, false, false, Colors8, Colors8},
       }) {
    TerminalHints h;
    h.term = "xterm";
    h.colorTerm = c.colorTerm;
    h.terminfoColors = c.colors;
    h.terminfoDirectColor = c.direct;
    h.insideScreen = c.screen;
    // Names the row in a failure message, since all rows share the same two checks.
    SCOPED_TRACE(std::string(c.colorTerm) + " " + std::to_string(c.colors));
    // No answers are passed: the colour depth must follow from the hints alone.
    const terminal::TerminalCaps caps = terminal::detectCaps(h, std::nullopt);
    EXPECT_EQ(caps.colors, c.want);
    EXPECT_EQ(caps.indexedColors, c.indexed);
  }
}

TEST(TerminalAnswersParse, CellSizeAndKeysTypedMeanwhile) {
  // Keys and answers are interleaved on purpose. The cursor key \033[A begins like an answer but
  // is none, so it must stay among the keys.
  const TerminalAnswers a =
      terminal::parseAnswers(cat({"ab", kKittyOk, "\033[A", kCellSize, "c", kXtermPlain, "\r"}));
  EXPECT_TRUE(a.deviceAttributes);
  EXPECT_TRUE(a.kitty);
  EXPECT_FALSE(a.sixel);
  EXPECT_EQ(a.cell, (terminal::CellSize{8, 16}));
  // What is not an answer is kept byte for byte and in the order it was typed, so no key is lost
  // to the query.
  EXPECT_EQ(a.other, "ab\033[Ac\r");
  // Sizes no font has are no size.
  EXPECT_FALSE(terminal::parseAnswers("\033[6;0;8t").cell.known());
  EXPECT_FALSE(terminal::parseAnswers("\033[6;99999;8t").cell.known());
  // A report that starts with 4 gives the size of the text area in pixels, not of a cell, and must
  // not be mistaken for one.
  EXPECT_FALSE(terminal::parseAnswers("\033[4;400;720t").cell.known());
}

TEST(TerminalAnswersParse, CompleteOnlyWithTheDeviceAttributes) {
  EXPECT_FALSE(terminal::answerComplete(""));
  // Two whole replies are not enough: the device attributes are the end mark, and without them the
  // wait goes on.
  EXPECT_FALSE(terminal::answerComplete(cat({kKittyOk, kCellSize})));
  // The attributes count only with their final c; until then more numbers may follow.
  EXPECT_FALSE(terminal::answerComplete("\033[?62;4"));
  EXPECT_TRUE(terminal::answerComplete(cat({kKittyOk, kCellSize, kXtermPlain})));
}

TEST(TerminalQuery, AskedOnlyWhereTheAnswerDecidesSomething) {
  struct Case {
    const char* term;
    const char* graphics;
    bool tmux;
    // Whether the cell size is already known by other means. It matters for forced sixel, where
    // the protocol is settled and only the size could still be asked for; forced blocks needs no
    // size, so nothing is asked.
    bool cellKnown;
    bool want;
  };
  for (const Case c : {
           Case{"xterm-256color", "", false, true, true},
           Case{"xterm-256color", "auto", false, true, true},
           Case{"xterm-256color", "", true, true, false},    // tmux
           Case{"screen-256color", "", false, true, false},  // a multiplexer
           Case{"linux", "", false, true, false},            // would print the queries
           Case{"", "", false, true, false}, Case{"xterm-256color", "blocks", false, false, false},
           Case{"xterm-256color", "sixel", false, true, false},
           Case{"xterm-256color", "sixel", false, false, true},  // for the cell size
       }) {
    TerminalHints h;
    h.term = c.term;
    h.graphics = c.graphics;
    h.insideTmux = c.tmux;
    SCOPED_TRACE(std::string(c.term) + " " + c.graphics);
    EXPECT_EQ(terminal::needsQuery(h, c.cellKnown), c.want);
  }
}

TEST(TerminalQuery, HintsFromTheEnvironment) {
  const std::map<std::string, std::string> env = {{"TERM", "foot"},
                                                  {"COLORTERM", "truecolor"},
                                                  {"GRILLI_GRAPHICS", "sixel"},
                                                  {"TMUX", "/tmp/tmux-0/default,1,0"},
                                                  {"STY", ""}};
  // Behaves like getenv, with a null pointer for a name that is not set. The pointers lead into
  // env, which must outlive the call.
  const TerminalHints h = terminal::hintsFromEnvironment([&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
  EXPECT_EQ(h.term, "foot");
  EXPECT_EQ(h.colorTerm, "truecolor");
  EXPECT_EQ(h.graphics, "sixel");
  EXPECT_TRUE(h.insideTmux);
  EXPECT_FALSE(h.insideScreen);  // set but empty
}

// The monotonic clock, so that setting the system time during a test cannot distort a measured
// wait.
double now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A pseudo-terminal: the program's side and the terminal's side.
class PseudoTerminal : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&terminal_, &program_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    close(terminal_);
    close(program_);
  }
  // What the program wrote, as the terminal reads it.
  std::string readQuery() {
    // Gathers pieces until as many bytes have come as the query has, because one read may return
    // only part of it. Each wait is limited to two seconds, so a query that never comes gives a
    // short string instead of a hang.
    std::string got;
    pollfd p{terminal_, POLLIN, 0};
    while (got.size() < terminal::terminalQuery().size() && poll(&p, 1, 2000) > 0) {
      char buffer[256];
      const ssize_t n = read(terminal_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Stays -1 if openpty fails. gtest calls TearDown even then, and close on -1 merely returns an
  // error.
  int terminal_ = -1;
  int program_ = -1;
};

TEST_F(PseudoTerminal, AnswerEndsTheWaitAndTheModeComesBack) {
  termios before{};
  tcgetattr(program_, &before);
  std::string query;
  // The terminal's side needs its own thread, because askTerminal blocks the test until the reply
  // is in.
  std::thread answering([&] {
    query = readQuery();
    const std::string reply = cat({kKittyOk, kCellSize, kXtermVt340});
    ASSERT_EQ(write(terminal_, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
  });
  // The reply ends with the device attributes, so answerComplete is satisfied and the five seconds
  // are only an upper limit.
  const auto answer = terminal::askTerminal(program_, program_, terminal::terminalQuery(), 5.0,
                                            terminal::answerComplete);
  // The thread writes query, so it must be joined before the comparison below reads it.
  answering.join();
  EXPECT_EQ(query, terminal::terminalQuery());
  ASSERT_TRUE(answer.has_value());
  const TerminalAnswers a = terminal::parseAnswers(*answer);
  EXPECT_TRUE(a.kitty);
  EXPECT_TRUE(a.sixel);
  EXPECT_EQ(a.other, "");
  termios after{};
  tcgetattr(program_, &after);
  // The local flags include echo and line-by-line input; left changed, they would spoil the
  // terminal for whatever runs after the question.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
}

TEST_F(PseudoTerminal, SilentTerminalCostsOnlyTheTimeLimit) {
  const double start = now();
  const auto answer =
      terminal::askTerminal(program_, program_, terminal::terminalQuery(),
                            terminal::kQueryTimeLimitSeconds, terminal::answerComplete);
  const double waited = now() - start;
  // Not a single byte came, which gives no value at all; a partial answer does give one.
  EXPECT_FALSE(answer.has_value());
  // The small allowance absorbs rounding in the timers.
  EXPECT_GE(waited, terminal::kQueryTimeLimitSeconds - 0.01);
  // A generous bound for a loaded machine; the point is that it ends.
  EXPECT_LT(waited, terminal::kQueryTimeLimitSeconds + 0.5);
  // No thread is needed here: the query waits in the pseudo-terminal until it is read.
  EXPECT_EQ(readQuery(), terminal::terminalQuery());
}

TEST_F(PseudoTerminal, PartialAnswerIsWhatCameInTime) {
  // One whole reply and one without its final c, so answerComplete stays false and the time limit
  // ends the wait.
  const std::string partial = cat({kKittyOk, "\033[?63;1;4"});
  std::thread answering([&] {
    // Called only to wait for the question, so that the reply does not come before it; the text
    // itself is not checked here.
    readQuery();
    ASSERT_EQ(write(terminal_, partial.data(), partial.size()),
              static_cast<ssize_t>(partial.size()));
  });
  const auto answer = terminal::askTerminal(program_, program_, terminal::terminalQuery(), 0.3,
                                            terminal::answerComplete);
  answering.join();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, partial);
  const TerminalAnswers a = terminal::parseAnswers(*answer);
  // The whole reply counts although the one after it was cut off.
  EXPECT_TRUE(a.kitty);
  EXPECT_FALSE(a.deviceAttributes);
  EXPECT_EQ(a.other, "");                   // the cut-off reply is no key
  EXPECT_EQ(a.unfinished, "\033[?63;1;4");  // but waits for its rest
}

}  // namespace
