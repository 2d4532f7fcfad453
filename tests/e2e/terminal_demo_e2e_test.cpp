// The terminal platform end to end: the demo program in a real terminal
// (tmux), read back from the screen, from what the terminal received and from
// what the program left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/cp437.h"
#include "console/terminal/glyphs.h"
#include "tests/e2e/program_terminal.h"
#include "tests/support/test_files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kTitle = "Päätteen koe: merkit, värit ja näppäimet";

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool hasRow(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& r : rows) {
    if (r.find(text) != std::string::npos) return true;
  }
  return false;
}

// The words of `stty -a` that tell the terminal is back in its normal mode.
void expectNormalMode(const std::string& stty) {
  std::vector<std::string> words;
  std::string word;
  for (char c : stty + " ") {
    if (c == ' ' || c == '\n' || c == ';') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  const auto has = [&](const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
  };
  for (const char* w : {"icanon", "echo", "isig", "icrnl", "ixon", "opost"}) {
    EXPECT_TRUE(has(w)) << w << " missing in:\n" << stty;
  }
}

// A directory of the program's own with the demo in it, as the game
// directory holds the game's programs, and a terminal running it.
class DemoTerminal : public ProgramTerminal {
 protected:
  struct Launch {
    int cols = 80;
    int rows = 25;
    std::string env;        // extra NAME=value words for the program
    std::string cwd = "/";  // not the program's directory: it must go there itself
    std::string waitFor = "Näppäimet:";
  };

  DemoTerminal() : ProgramTerminal("grilli-e2e") {
    fs::copy_file(GRILLI_TERMINAL_DEMO, dir_ / "demo");
  }

  void start(const Launch& launch) {
    startProgram(launch.env + " " + shellQuote((dir_ / "demo").string()),
                 TmuxSession::Options{launch.cols, launch.rows, launch.cwd});
    ASSERT_TRUE(waitFor(launch.waitFor)) << joined(session_->screen());
  }
  void start() { start(Launch{}); }

  // After the end: the terminal's mode and cursor are back, no alternate
  // screen was used, and the prompt stands below the emulated screen.
  void expectTerminalGivenBack() {
    expectNormalMode(report_.stty());
    ASSERT_TRUE(session_->waitForText("EXIT=")) << joined(session_->screen());
    EXPECT_EQ(session_->format("#{cursor_flag}"), "1");
    EXPECT_EQ(session_->format("#{alternate_on}"), "0");
    const std::vector<std::string> rows = session_->screen();
    const int bottom = rowOf(rows, "Viimeisin:");
    EXPECT_GT(bottom, 0) << "row 25 of the program was lost:\n" << joined(rows);
    EXPECT_EQ(rowOf(rows, "EXIT="), bottom + 1) << joined(rows);
  }

  // Answers "Hit any key to return to system": keys that come during the
  // short pause before it are thrown away, so the key waits for the pause.
  void answerReport() {
    ASSERT_TRUE(session_->waitForText("Hit any key to return to system"))
        << joined(session_->screen());
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    session_->keys({"x"});
  }

  // The demo's process (the pane runs the reporting shell).
  pid_t programPid() const {
    const std::string children =
        readFile("/proc/" + std::to_string(session_->panePid()) + "/task/" +
                 std::to_string(session_->panePid()) + "/children");
    return static_cast<pid_t>(std::atoi(children.c_str()));
  }

  // Starts the demo in a session of its own, to which the terminal's going
  // away sends no SIGHUP; the demo's process id.
  pid_t startInASessionOfItsOwn() {
    Launch launch;
    launch.env = "setsid";
    start(launch);
    return programPid();
  }

  // The process id that a script of the test wrote into `file`, or 0.
  pid_t pidIn(const std::string& file) const {
    return static_cast<pid_t>(std::atoi(readFile(dir_ / file).c_str()));
  }

  // Starts the demo with a print queue of the test's own: an lp that runs
  // `lpBody`; `env` are more NAME=value words for the program.
  void startWithPrintQueue(const std::string& lpBody, const std::string& env) {
    fs::create_directory(dir_ / "bin");
    writeScript(dir_ / "bin" / "lp", lpBody);
    Launch launch;
    launch.env = "PATH=" + shellQuote((dir_ / "bin").string() + ":/usr/bin:/bin") + " " + env;
    start(launch);
  }

  // Prints to a print queue that hangs, and waits until it has started: its
  // lp and the sleep lp started write their ids to "pid.lp" and "pid.sleep".
  bool printToAHangingQueue() {
    startWithPrintQueue(
        "echo $$ > \"$LP_PIDS.lp\"; sleep 100000 & echo $! > \"$LP_PIDS.sleep\"; wait",
        "LP_PIDS=" + shellQuote((dir_ / "pid").string()));
    session_->keys({"p", "q"});
    const auto started = [&] { return pidIn("pid.sleep") > 0; };
    for (int i = 0; i < 100 && !started(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return started();
  }

  // Waits for the demo's last key line.
  bool lastKey(int n, const std::string& hex) {
    const std::string want = "Viimeisin: #" + std::to_string(n) + " " + hex;
    return session_->waitFor(
        [&](const std::vector<std::string>& rows) {
          for (const std::string& r : rows) {
            if (rtrim(r).size() >= want.size() &&
                rtrim(r).compare(rtrim(r).size() - want.size(), want.size(), want) == 0) {
              return true;
            }
          }
          return false;
        },
        5);
  }
};

// ---- what the screen shows ------------------------------------------------------------

TEST_F(DemoTerminal, GlyphsOfEveryByteAndTheSixteenColoursWithBlink) {
  start();
  const std::vector<std::string> rows = session_->screen();
  EXPECT_EQ(rows[0], kTitle);
  for (int r = 0; r < 8; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%02X ", r * 32);
    std::string expected = label;
    for (int b = r * 32; b < r * 32 + 32; ++b)
      expected += cp437::glyphUtf8(static_cast<std::uint8_t>(b));
    EXPECT_EQ(rtrim(rows[static_cast<std::size_t>(2 + r)]), rtrim(expected)) << "row " << 3 + r;
  }
  // tmux-256color: the PC's shades from the fixed 256-colour set, on black.
  const std::string colours = session_->row(12, true);
  for (const char* sgr :
       {"\033[38;5;16m0", "\033[38;5;19m1", "\033[38;5;130m6", "\033[38;5;248m7", "\033[38;5;240m8",
        "\033[38;5;203mC", "\033[38;5;227mE", "\033[38;5;231mF", "\033[48;5;16m"}) {
    EXPECT_NE(colours.find(sgr), std::string::npos) << sgr << " in " << colours;
  }
  // Colours 16..31 blink: the second run of digits comes after a blink.
  const std::size_t blink = colours.find("5m");
  ASSERT_NE(blink, std::string::npos) << colours;
  EXPECT_NE(colours.find("\033[38;5;227mE", blink), std::string::npos);
  // Waiting for a key: the cursor is hidden, and no alternate screen.
  EXPECT_EQ(session_->format("#{cursor_flag}"), "0");
  EXPECT_EQ(session_->format("#{alternate_on}"), "0");
}

TEST_F(DemoTerminal, TrueColourTerminalGetsTheVgaValues) {
  Launch launch;
  launch.env = "COLORTERM=truecolor";
  start(launch);
  // tmux takes 24-bit colour from the program whatever the terminal around it.
  const std::string colours = session_->row(12, true);
  for (const char* sgr : {"\033[38;2;0;0;170m1", "\033[38;2;170;85;0m6", "\033[38;2;170;170;170m7",
                          "\033[38;2;85;85;85m8", "\033[38;2;255;85;85mC", "\033[38;2;255;255;85mE",
                          "\033[38;2;255;255;255mF", "\033[48;2;0;0;0m"}) {
    EXPECT_NE(colours.find(sgr), std::string::npos) << sgr << " in " << colours;
  }
  EXPECT_EQ(colours.find("38;5;"), std::string::npos) << colours;
}

TEST_F(DemoTerminal, LocaleWithoutTheGlyphsShowsAsciiLookAlikes) {
  Launch launch;
  launch.env = "LC_ALL=C";
  launch.waitFor = "N" + std::string(1, terminal::asciiLookalike(0x84)) + "pp";
  start(launch);
  const std::vector<std::string> rows = session_->screen();
  for (int r = 0; r < 8; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%02X ", r * 32);
    std::string expected = label;
    for (int b = r * 32; b < r * 32 + 32; ++b) {
      expected += terminal::asciiLookalike(static_cast<std::uint8_t>(b));
    }
    EXPECT_EQ(rtrim(rows[static_cast<std::size_t>(2 + r)]), rtrim(expected)) << "row " << 3 + r;
  }
  EXPECT_EQ(rows[0], "Paatteen koe: merkit, varit ja nappaimet");
}

TEST_F(DemoTerminal, EightColourTerminalGetsBrightColoursThroughBold) {
  Launch launch;
  launch.env = "TERM=screen";
  start(launch);
  const std::string colours = session_->row(12, true);
  EXPECT_NE(colours.find("\033[34m1"), std::string::npos) << colours;         // blue
  EXPECT_NE(colours.find("\033[33m6"), std::string::npos) << colours;         // brown
  EXPECT_NE(colours.find("\033[1m\033[30m8"), std::string::npos) << colours;  // dark grey
  EXPECT_NE(colours.find("\033[31mC"), std::string::npos) << colours;         // light red, bold on
}

TEST_F(DemoTerminal, CentredInALargerTerminal) {
  Launch launch;
  launch.cols = 120;
  launch.rows = 40;
  start(launch);
  const std::vector<std::string> rows = session_->screen();
  // (40 - 25) / 2 rows and (120 - 80) / 2 columns of margin.
  EXPECT_EQ(rows[7], std::string(20, ' ') + kTitle) << joined(rows);
  EXPECT_EQ(rtrim(rows[6]), "");
  EXPECT_NE(rows[31].find(std::string(20, ' ') + "Viimeisin: -"), std::string::npos)
      << joined(rows);
}

TEST_F(DemoTerminal, SizeComesFromTheTerminalNotFromTheEnvironment) {
  for (const char* size : {"LINES=60 COLUMNS=200", "LINES=10 COLUMNS=40"}) {
    Launch launch;
    launch.env = size;
    launch.waitFor = "";
    start(launch);
    EXPECT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
      return !rows.empty() && rows[0] == kTitle && hasRow(rows, "Viimeisin: -");
    })) << size
        << "\n"
        << joined(session_->screen());
  }
}

TEST_F(DemoTerminal, NoticeWhenTooSmallAndTheScreenBackWhenItFits) {
  start();
  session_->resize(60, 20);
  ASSERT_TRUE(session_->waitForText("Ikkuna on liian pieni pelille."))
      << joined(session_->screen());
  EXPECT_TRUE(session_->waitForText("vähintään 80 x 25"));
  EXPECT_FALSE(hasRow(session_->screen(), "Päätteen koe"));
  // Keys still count while the window is small.
  session_->keys({"a"});
  session_->resize(100, 30);
  ASSERT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
    return rows.size() >= 3 && rows[2] == std::string(10, ' ') + kTitle;
  })) << joined(session_->screen());
  EXPECT_TRUE(lastKey(1, "61")) << joined(session_->screen());
  EXPECT_FALSE(hasRow(session_->screen(), "Ikkuna on liian pieni"));
}

TEST_F(DemoTerminal, StartedInASmallTerminalWaitsForRoom) {
  Launch launch;
  launch.cols = 70;
  launch.rows = 20;
  launch.waitFor = "Ikkuna on liian pieni pelille.";
  start(launch);
  session_->resize(80, 25);
  ASSERT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
    return !rows.empty() && rows[0] == kTitle;
  })) << joined(session_->screen());
}

TEST_F(DemoTerminal, OnlyChangedCellsAreWrittenAndAnIdleScreenWritesNothing) {
  start();
  const fs::path out = dir_ / "output";
  session_->recordOutput(out.string());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto idleStart = fs::exists(out) ? fs::file_size(out) : 0;
  // A second of a busy key loop: about a hundred polls, each showing the screen.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(fs::exists(out) ? fs::file_size(out) : 0, idleStart);
  session_->keys({"a"});
  ASSERT_TRUE(lastKey(1, "61"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Two short rows changed; a whole screen would be well over 2000 bytes.
  EXPECT_LT(fs::file_size(out) - idleStart, 300u) << readFile(out);
}

TEST_F(DemoTerminal, PictureModeIsDrawnAndTheTextScreenComesBack) {
  start();
  session_->keys({"g"});
  ASSERT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
    for (const std::string& r : rows) {
      if (!rtrim(r).empty()) return false;
    }
    return true;
  })) << joined(session_->screen());
  session_->keys({"Enter"});
  ASSERT_TRUE(session_->waitForText(kTitle));
  EXPECT_TRUE(session_->waitForText("Viimeisin: #2 0D"));
}

// ---- keys -----------------------------------------------------------------------------

TEST_F(DemoTerminal, KeysArriveAsThePcKeyboardGivesThem) {
  start();
  struct Case {
    const char* tmuxKey;
    const char* hex;
  };
  const Case cases[] = {
      {"Escape", "1B"},   {"Enter", "0D"},   {"Tab", "09"},     {"BSpace", "08"},
      {"a", "61"},        {"Up", "00 48"},   {"Down", "00 50"}, {"Left", "00 4B"},
      {"Right", "00 4D"}, {"Home", "00 47"}, {"End", "00 4F"},  {"PPage", "00 49"},
      {"NPage", "00 51"}, {"IC", "00 52"},   {"DC", "00 53"},   {"F1", "00 3B"},
      {"F5", "00 3F"},    {"F10", "00 44"},  {"F11", "00 85"},  {"F12", "00 86"},
      {"C-Up", "00 8D"},  {"S-F1", "00 54"}, {"Escape", "1B"},
  };
  int n = 0;
  for (const Case& c : cases) {
    session_->keys({c.tmuxKey});
    EXPECT_TRUE(lastKey(++n, c.hex)) << c.tmuxKey << "\n" << joined(session_->screen());
  }
  session_->type("äÖ");
  EXPECT_TRUE(lastKey(n + 2, "99")) << joined(session_->screen());
  EXPECT_TRUE(hasRow(session_->screen(), "#" + std::to_string(n + 1) + " 84"));
}

TEST_F(DemoTerminal, EscapeStandsAloneAfterAShortDelay) {
  start();
  // A key 150 ms after Esc is a key of its own; with curses' default delay
  // of a second the two would arrive together and read as Alt+A.
  session_->keys({"Escape", "a"}, 0.15);
  ASSERT_TRUE(lastKey(2, "61")) << joined(session_->screen());
  EXPECT_TRUE(hasRow(session_->screen(), "#1 1B"));
}

TEST_F(DemoTerminal, AltWithAKeyIsItsPcCodeAndAnEscAloneStaysEsc) {
  start();
  // Esc alone, then a digit in a write of its own: two keys.
  session_->type("\x1b");
  ASSERT_TRUE(lastKey(1, "1B")) << joined(session_->screen());
  session_->type("9");
  ASSERT_TRUE(lastKey(2, "39")) << joined(session_->screen());
  // Alt+A and Alt+9 as the terminal sends them, Esc and the key at once,
  // and the modified keys that curses decodes, then a real sequence.
  session_->keys({"M-a"});
  ASSERT_TRUE(lastKey(3, "00 1E")) << joined(session_->screen());
  session_->type(std::string("\x1b") + "9");
  ASSERT_TRUE(lastKey(4, "00 80")) << joined(session_->screen());
  session_->keys({"C-Left", "S-F1", "BTab"});
  ASSERT_TRUE(lastKey(7, "00 0F")) << joined(session_->screen());
  EXPECT_TRUE(hasRow(session_->screen(), "#5 00 73"));
  EXPECT_TRUE(hasRow(session_->screen(), "#6 00 54"));
  session_->keys({"Up", "End", "F2"});
  EXPECT_TRUE(lastKey(10, "00 3C")) << joined(session_->screen());
  EXPECT_TRUE(hasRow(session_->screen(), "#8 00 48"));
  EXPECT_TRUE(hasRow(session_->screen(), "#9 00 4F"));
}

TEST_F(DemoTerminal, ByteThatIsNotUtf8IsDroppedAloneAndTheKeysAroundItArrive) {
  start();
  session_->tmux({"send-keys", "-t", "e2e", "-H", "31", "32", "ff", "33", "34"});
  ASSERT_TRUE(lastKey(4, "34")) << joined(session_->screen());
  EXPECT_TRUE(hasRow(session_->screen(), "#3 33"));
  // A letter cut between two writes is one key when its rest comes.
  session_->tmux({"send-keys", "-t", "e2e", "-H", "c3"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  session_->tmux({"send-keys", "-t", "e2e", "-H", "a4", "35"});
  EXPECT_TRUE(lastKey(6, "35")) << joined(session_->screen());
  EXPECT_TRUE(hasRow(session_->screen(), "#5 84"));
}

TEST_F(DemoTerminal, KeysTypedWhileBusyAreKeptInOrder) {
  start();
  session_->keys({"b"}, 0);
  session_->type("abc123");
  ASSERT_TRUE(session_->waitForText("Viimeisin: #7 33")) << joined(session_->screen());
  const std::vector<std::string> rows = session_->screen();
  const char* expected[] = {"#1 62", "#2 61", "#3 62", "#4 63", "#5 31", "#6 32", "#7 33"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(rtrim(rows[static_cast<std::size_t>(16 + i)]), expected[i]) << joined(rows);
  }
}

// ---- Break ------------------------------------------------------------------------------

struct BreakCase {
  const char* name;
  std::vector<std::string> before;  // keys that bring the demo where Ctrl+C comes
  const char* waitFor;              // what shows that it is there
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BreakAt : public DemoTerminal, public testing::WithParamInterface<BreakCase> {};

TEST_P(BreakAt, CtrlCStopsTheProgramWithBreakAndGivesTheTerminalBack) {
  start();
  session_->keys(GetParam().before, 0.15);
  if (*GetParam().waitFor) {
    ASSERT_TRUE(session_->waitForText(GetParam().waitFor));
  }
  session_->keys({"C-c"});
  ASSERT_TRUE(session_->waitForText("*Break*")) << joined(session_->screen());
  answerReport();
  EXPECT_EQ(exitStatus(), 130);
  expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Break, BreakAt,
                         testing::Values(BreakCase{"key_loop", {}, ""},
                                         BreakCase{"pause", {"w"}, "Viimeisin: #1 77"},
                                         BreakCase{"line_input", {"i", "a", "b"}, "Nimi? ab"},
                                         BreakCase{"busy", {"b"}, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- every way out -------------------------------------------------------------------------

struct ExitCase {
  const char* name;
  const char* key;      // the key that ends it, or empty
  int signal;           // or the signal sent to it
  const char* message;  // shown before "Hit any key", or empty
  int status;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitBy : public DemoTerminal, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitBy, TerminalIsGivenBack) {
  const ExitCase& c = GetParam();
  start();
  if (*c.key) session_->keys({c.key});
  if (c.signal) {
    ASSERT_EQ(kill(programPid(), c.signal), 0);
  }
  if (*c.message) {
    ASSERT_TRUE(session_->waitForText(c.message)) << joined(session_->screen());
    answerReport();
  }
  EXPECT_EQ(exitStatus(), c.status);
  expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Exits, ExitBy,
    testing::Values(ExitCase{"end_program", "q", 0, "", 0},
                    ExitCase{"run_time_error", "e", 0, "Illegal function call in module DEMO", 1},
                    ExitCase{"crash", "k", 0, "", 128 + SIGABRT},
                    ExitCase{"sigterm", "", SIGTERM, "", 128 + SIGTERM},
                    ExitCase{"sighup", "", SIGHUP, "", 128 + SIGHUP},
                    ExitCase{"sigquit", "", SIGQUIT, "", 128 + SIGQUIT},
                    ExitCase{"sigsegv", "", SIGSEGV, "", 128 + SIGSEGV},
                    ExitCase{"sigusr1", "", SIGUSR1, "", 128 + SIGUSR1},
                    ExitCase{"sigalrm", "", SIGALRM, "", 128 + SIGALRM},
                    ExitCase{"sigpipe", "", SIGPIPE, "", 128 + SIGPIPE},
                    ExitCase{"realtime", "", SIGRTMIN + 3, "", 128 + SIGRTMIN + 3}),
    [](const auto& p) { return std::string(p.param.name); });

// Whether a process has ended (gone, or a zombie nobody reaps yet) within
// the time.
bool ends(pid_t pid, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = stat.rfind(')');
    if (paren == std::string::npos || stat.compare(paren, 3, ") Z") == 0) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Expects the process to end within three seconds; one that has not is
// killed, so that no test leaves it behind.
void expectEnds(pid_t pid, const std::string& what) {
  const bool ended = ends(pid, 3);
  EXPECT_TRUE(ended) << what << " " << pid << ": "
                     << readFile("/proc/" + std::to_string(pid) + "/stat");
  if (!ended && pid > 0) kill(pid, SIGKILL);
}

TEST_F(DemoTerminal, TerminalThatGoesAwayWithoutAHangUpEndsTheProgram) {
  // In a session of its own the program gets no SIGHUP when the terminal
  // closes: only its input tells.
  const pid_t pid = startInASessionOfItsOwn();
  ASSERT_GT(pid, 0);
  session_->tmux({"kill-server"});
  expectEnds(pid, "the program");
}

TEST_F(DemoTerminal, TerminalThatGoesAwayWhileACommandRunsEndsBoth) {
  writeScript(dir_ / "apu", "echo $$ > apu.pid; echo APU; sleep 100000");
  const pid_t pid = startInASessionOfItsOwn();
  ASSERT_GT(pid, 0);
  session_->keys({"s"});
  ASSERT_TRUE(session_->waitForText("APU")) << joined(session_->screen());
  const auto child = pidIn("apu.pid");
  ASSERT_GT(child, 0);
  const pid_t childGroup = getpgid(child);
  session_->tmux({"kill-server"});
  for (const pid_t p : {pid, child}) {
    expectEnds(p, p == pid ? "the program" : "the command");
  }
  // Whatever the command started goes with it, even when the check failed.
  if (childGroup > 0 && childGroup != getpgrp()) kill(-childGroup, SIGKILL);
}

// The one-letter state of a process (R, S, T, Z ...), or 0 when it is gone.
char processState(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() ? '\0' : stat[paren + 2];
}

bool reachesState(pid_t pid, char state) {
  for (int i = 0; i < 100; ++i) {
    if (processState(pid) == state) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}

// What the terminal's mode flags say: cursor shown, cursor keys and keypad
// in application mode. The program's own mode is "0 1 1".
std::string modeFlags(const TmuxSession& session) {
  return session.format("#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}");
}

class StopBy : public DemoTerminal, public testing::WithParamInterface<int> {};

TEST_P(StopBy, ContinuedTheProgramTakesTheTerminalAgain) {
  start();
  const pid_t pid = programPid();
  ASSERT_EQ(kill(pid, GetParam()), 0);
  if (GetParam() == SIGSTOP) {
    ASSERT_TRUE(reachesState(pid, 'T'));
  } else {
    // The stop is the kernel's to make (the test's terminal has no job
    // control); the guard's part is to give the terminal back first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Meanwhile the shell has had the terminal: its normal mode, the cursor
  // shown, the keypad normal, the screen cleared.
  const std::string tty = session_->format("#{pane_tty}");
  ASSERT_EQ(runCommand({"sh", "-c", "stty sane < " + shellQuote(tty)}).status, 0);
  std::ofstream(tty) << "\033[?25h\033[?1l\033>\033[H\033[2J" << std::flush;
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  ASSERT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
    return !rows.empty() && rows[0] == kTitle;
  })) << joined(session_->screen());
  EXPECT_TRUE(session_->waitFor([&](const std::vector<std::string>&) {
    return modeFlags(*session_) == "0 1 1";
  })) << modeFlags(*session_);
  // Raw again: a key arrives without Enter, the cursor key decoded.
  session_->keys({"Up"});
  EXPECT_TRUE(lastKey(1, "00 48")) << joined(session_->screen());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopBy, testing::Values(SIGSTOP, SIGTSTP),
                         [](const auto& p) { return p.param == SIGSTOP ? "sigstop" : "sigtstp"; });

TEST_F(DemoTerminal, StopAndContinueWhileACommandRunsLeaveTheProgramsModeAfterIt) {
  // The command leaves the cursor visible and the keypad normal, as a
  // program of its own that gives the terminal back does.
  writeScript(dir_ / "apu", "printf '\\033[?25h\\033[?1l\\033>'; echo APU; sleep 1");
  start();
  const pid_t pid = programPid();
  session_->keys({"s"});
  ASSERT_TRUE(session_->waitForText("APU")) << joined(session_->screen());
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  ASSERT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
    return !rows.empty() && rows[0] == kTitle && !hasRow(rows, "APU");
  })) << joined(session_->screen());
  EXPECT_TRUE(session_->waitFor([&](const std::vector<std::string>&) {
    return modeFlags(*session_) == "0 1 1";
  })) << modeFlags(*session_);
}

TEST_F(DemoTerminal, BreakWhileACommandRunsEndsTheCommandAndTheProgram) {
  writeScript(dir_ / "apu", "echo $$ > apu.pid; echo APU; sleep 100000");
  start();
  session_->keys({"s"});
  ASSERT_TRUE(session_->waitForText("APU")) << joined(session_->screen());
  session_->keys({"C-c"});
  ASSERT_TRUE(session_->waitForText("*Break*", 5)) << joined(session_->screen());
  answerReport();
  EXPECT_EQ(exitStatus(), 130);
  const auto child = pidIn("apu.pid");
  ASSERT_GT(child, 0);
  expectEnds(child, "the command");
  expectTerminalGivenBack();
}

TEST_F(DemoTerminal, CommandStillRunningEndsWithTheProgram) {
  writeScript(dir_ / "apu", "echo $$ > apu.pid; echo APU; exec sleep 100000");
  start();
  session_->keys({"s"});
  ASSERT_TRUE(session_->waitForText("APU")) << joined(session_->screen());
  const auto child = pidIn("apu.pid");
  ASSERT_GT(child, 0);
  ASSERT_EQ(kill(programPid(), SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 128 + SIGTERM);
  expectEnds(child, "the command");
  expectNormalMode(readFile(dir_ / "r.stty"));
}

TEST_F(DemoTerminal, PrintQueueStillRunningEndsWithTheProgram) {
  ASSERT_TRUE(printToAHangingQueue());
  ASSERT_EQ(kill(programPid(), SIGTERM), 0);
  EXPECT_EQ(exitStatus(), 128 + SIGTERM);
  for (const char* which : {"pid.lp", "pid.sleep"}) {
    const auto pid = pidIn(which);
    ASSERT_GT(pid, 0) << which;
    expectEnds(pid, which);
  }
}

TEST_F(DemoTerminal, InterruptSignalIsABreak) {
  start();
  ASSERT_EQ(kill(programPid(), SIGINT), 0);
  ASSERT_TRUE(session_->waitForText("*Break*")) << joined(session_->screen());
  answerReport();
  EXPECT_EQ(exitStatus(), 130);
}

TEST_F(DemoTerminal, UnknownTerminalTypeIsRefusedWithOneLine) {
  Launch launch;
  launch.env = "TERM=no-such-terminal";
  launch.waitFor = "EXIT=2";
  start(launch);
  EXPECT_EQ(exitStatus(), 2);
  const std::string err = report_.errors();
  EXPECT_NE(err.find("no-such-terminal"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  expectNormalMode(report_.stty());
}

TEST_F(DemoTerminal, TerminalWithoutCursorAddressingIsRefusedWithOneLine) {
  Launch launch;
  launch.env = "TERM=dumb";
  launch.waitFor = "EXIT=";
  start(launch);
  EXPECT_EQ(exitStatus(), 2);
  const std::string err = readFile(dir_ / "r.stderr");
  EXPECT_NE(err.find("kohdistinta"), std::string::npos) << err;
  EXPECT_NE(err.find("dumb"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  expectNormalMode(readFile(dir_ / "r.stty"));
  // Nothing was written to the terminal: the report's line is all it shows.
  const std::vector<std::string> rows = session_->screen();
  EXPECT_EQ(rowOf(rows, "EXIT=2"), 1) << joined(rows);
}

TEST_F(DemoTerminal, NotStartedOnATerminal) {
  const std::string command = shellQuote((dir_ / "demo").string()) + " </dev/null >" +
                              shellQuote((dir_ / "out").string()) + " 2>" +
                              shellQuote((dir_ / "err").string());
  const int status = runCommand({"sh", "-c", command}).status;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string err = readFile(dir_ / "err");
  EXPECT_NE(err.find("päätteessä"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(readFile(dir_ / "out"), "");
}

// ---- other programs, the printer and the speaker ------------------------------------------

TEST_F(DemoTerminal, CommandRunsInTheNormalModeFromTheProgramsDirectory) {
  writeScript(dir_ / "apu",
              "pwd > apu.pwd; echo \"$PATH\" > apu.path; stty -a > apu.stty\n"
              "echo 'APU TOIMII'; sleep 0.5");
  start();
  session_->keys({"s"});
  ASSERT_TRUE(session_->waitForText("APU TOIMII")) << joined(session_->screen());
  // Back: the whole screen drawn again, the command's text gone.
  ASSERT_TRUE(session_->waitFor([](const std::vector<std::string>& rows) {
    return !rows.empty() && rows[0] == kTitle && !hasRow(rows, "APU TOIMII");
  })) << joined(session_->screen());
  EXPECT_EQ(readFile(dir_ / "apu.pwd"), dir_.string() + "\n");
  EXPECT_EQ(readFile(dir_ / "apu.path").rfind(dir_.string() + ":", 0), 0u);
  expectNormalMode(readFile(dir_ / "apu.stty"));
  // And the keys work as before.
  session_->keys({"a"});
  EXPECT_TRUE(lastKey(2, "61"));
  session_->keys({"q"});
  EXPECT_EQ(exitStatus(), 0);
}

TEST_F(DemoTerminal, ProgramsItStartsShowThePictureAsItDecided) {
  // Decided once: inside tmux the blocks, and a player's choice as it was
  // given; the game after the launcher and the animation player ask nothing.
  struct Case {
    const char* env;
    const char* seen;
  };
  for (const Case c : {Case{"GRILLI_GRAPHICS=auto", "blocks"}, Case{"", "blocks"},
                       Case{"GRILLI_GRAPHICS=Sixel", "sixel"}}) {
    SCOPED_TRACE(c.env);
    fs::remove(dir_ / "apu.graphics");
    writeScript(dir_ / "apu", "echo \"$GRILLI_GRAPHICS\" > apu.graphics; echo APU; sleep 0.3");
    Launch launch;
    launch.env = c.env;
    start(launch);
    session_->keys({"s"});
    ASSERT_TRUE(session_->waitForText("APU")) << joined(session_->screen());
    EXPECT_EQ(readFile(dir_ / "apu.graphics"), std::string(c.seen) + "\n");
    session_->keys({"q"});
    EXPECT_EQ(exitStatus(), 0);
    fs::remove(dir_ / "r.status");
  }
}

TEST_F(DemoTerminal, ProgramReplacesItselfAndKeepsTheScreen) {
  fs::copy_file(dir_ / "demo", dir_ / "toinen.PEL");
  start();
  session_->keys({"a"});
  ASSERT_TRUE(lastKey(1, "61"));
  const pid_t before = programPid();
  session_->keys({"x"});
  // The new program starts afresh in the same process.
  ASSERT_TRUE(session_->waitForText("Viimeisin: -")) << joined(session_->screen());
  EXPECT_EQ(programPid(), before);
  EXPECT_EQ(session_->format("#{alternate_on}"), "0");
  session_->keys({"b"}, 0.3);
  ASSERT_TRUE(lastKey(1, "62"));
  session_->keys({"q"});
  EXPECT_EQ(exitStatus(), 0);
  expectTerminalGivenBack();
}

struct ExecFailure {
  const char* name;
  bool create;
  bool executable;
  const char* message;
};
void PrintTo(const ExecFailure& c, std::ostream* os) { *os << c.name; }

class ExecFails : public DemoTerminal, public testing::WithParamInterface<ExecFailure> {};

TEST_P(ExecFails, WithTheMachinesMessage) {
  if (GetParam().create) {
    std::ofstream(dir_ / "toinen.PEL") << "#!/bin/sh\n";
    if (GetParam().executable) fs::permissions(dir_ / "toinen.PEL", fs::perms::owner_all);
  }
  start();
  session_->keys({"x"});
  ASSERT_TRUE(session_->waitForText(GetParam().message)) << joined(session_->screen());
  answerReport();
  EXPECT_EQ(exitStatus(), 1);
  expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(ProgramFiles, ExecFails,
                         testing::Values(ExecFailure{"missing", false, false, "File not found"},
                                         ExecFailure{"not_executable", true, false,
                                                     "Path/File access error"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DemoTerminal, PrintedLinesGoToThePrintQueueInUtf8) {
  startWithPrintQueue("cat > \"$LP_JOB\"; echo 'request id is x-1 (1 file(s))'",
                      "LP_JOB=" + shellQuote((dir_ / "job").string()));
  session_->keys({"p", "q"});
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_EQ(readFile(dir_ / "job"), "Tulostus: äö ÄÖ å ░▒▓ │┤╗\r\nKassa:  750.5 \r\n");
  EXPECT_FALSE(hasRow(session_->screen(), "request id"));
}

TEST_F(DemoTerminal, BreakStopsAPrintQueueThatHangsAndEndsAllItStarted) {
  ASSERT_TRUE(printToAHangingQueue());
  session_->keys({"C-c"});
  ASSERT_TRUE(session_->waitForText("*Break*", 5)) << joined(session_->screen());
  answerReport();
  EXPECT_EQ(exitStatus(), 130);
  for (const char* which : {"pid.lp", "pid.sleep"}) {
    const auto pid = pidIn(which);
    expectEnds(pid, which);
  }
  expectTerminalGivenBack();
}

TEST_F(DemoTerminal, PrinterWithoutLpIsADeviceTimeout) {
  Launch launch;
  launch.env = "PATH=/nonexistent";
  start(launch);
  session_->keys({"p"});
  ASSERT_TRUE(session_->waitForText("Device timeout in module DEMO")) << joined(session_->screen());
  answerReport();
  EXPECT_EQ(exitStatus(), 1);
}

TEST_F(DemoTerminal, TonesPlayForTheirExactLength) {
  Launch launch;
  launch.env =
      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + shellQuote((dir_ / "sound.raw").string());
  start(launch);
  session_->keys({"t"});
  ASSERT_TRUE(lastKey(1, "74"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  session_->keys({"q"});
  EXPECT_EQ(exitStatus(), 0);
  const std::string raw = readFile(dir_ / "sound.raw");
  long sounding = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    sounding += (raw[i] != 0 || raw[i + 1] != 0) ? 1 : 0;
  }
  // 9.1 and 4.55 ticks are 200 and 100 units of 1/22 tick: 22028 and 11014
  // samples at 44100 Hz.
  EXPECT_EQ(sounding, 22028 + 11014);
}

}  // namespace
}  // namespace e2e
