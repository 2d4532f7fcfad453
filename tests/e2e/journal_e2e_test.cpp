// An interrupted game in a real terminal (tmux), with the journal the
// ossin-grillikoju command asks for: a game begun in the launcher is cut off
// while a line is typed, by a hang-up (its terminal closed) or by SIGKILL,
// and the next start shows the very screen it left, cell for cell with its
// colours and the cursor where it was, and then plays on to its end as the
// same game that was never cut off; a clean end leaves no journal to resume,
// a second game started meanwhile plays without one, and a journal that is
// no journal is kept aside while a new game starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/support/exit_report.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/support/until_still.h"

#ifndef GRILLI_GAME_DIR
#error "GRILLI_GAME_DIR must name the game directory"
#endif
#ifndef GRILLI_FROZEN_CLOCK_LIBRARY
#error "GRILLI_FROZEN_CLOCK_LIBRARY must name the preloaded clock"
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kGameDir = GRILLI_GAME_DIR;
const std::string kRules = "Ossin Grillikoju v1.5 Tehnyt : Grillitiimi";
const std::string kMenu = "Valitseppa vaikeustaso.";
const std::string kPricePrompt = "Ja mikähän olisi uusi nakkien hinta ?? 7";

// What a terminal shows: its rows with their colours, and the cursor.
struct Shown {
  std::vector<std::string> rows;
  std::string cursor;
  bool operator==(const Shown&) const = default;
};

std::string text(const Shown& s) { return joined(s.rows) + "cursor " + s.cursor + "\n"; }

class JournalTerminal : public testing::Test {
 protected:
  ~JournalTerminal() override {
    sessions_.clear();
    for (const pid_t pid : grilli::test::processesMarked(mark())) kill(pid, SIGKILL);
  }

  std::string mark() const { return "GRILLI_E2E_MARK=" + dir_.string(); }
  fs::path stateDir() const { return dir_ / "state" / "ossin-grillikoju"; }

  // Starts `program` of the game directory as the command starts it, with
  // the wall clock standing still, so that every run draws alike; its end
  // and its standard error are reported beside `report`.
  TmuxSession& start(const std::string& program, const std::string& report,
                     const std::string& env = "") {
    reports_.emplace_back(dir_ / report);
    const std::string words =
        "env " + env + " LC_ALL=C.UTF-8 TZ=UTC0 GRILLI_FROZEN_CLOCK=43200 " + shellQuote(mark()) +
        " GRILLI_JOURNAL=keep XDG_STATE_HOME=" + shellQuote((dir_ / "state").string()) +
        " LD_PRELOAD=" + shellQuote(GRILLI_FROZEN_CLOCK_LIBRARY) +
        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" " +
        shellQuote(kGameDir + "/" + program);
    sessions_.push_back(std::make_unique<TmuxSession>(reports_.back().command(words),
                                                      TmuxSession::Options{80, 25, "/"}));
    return *sessions_.back();
  }

  static bool blank(const std::vector<std::string>& rows) {
    return std::all_of(rows.begin(), rows.end(), [](const std::string& row) {
      return row.find_first_not_of(' ') == std::string::npos;
    });
  }

  // The screen once it has stood still for a moment.
  static Shown settled(const TmuxSession& s) {
    return grilli::test::untilStill([&s] {
      return Shown{s.screen(true), s.format("#{cursor_x},#{cursor_y}")};
    });
  }

  // Presses `key` until `wanted` is on the screen (the animations wait for
  // a key while the clock stands still). One key at a time: the next is
  // pressed only once the screen has answered the last one and stands
  // still, so that on a loaded machine no key waits in the buffer to take
  // the program past `wanted` before the screen has shown it.
  static bool pressUntil(const TmuxSession& s, const std::string& key, const std::string& wanted) {
    // Nor before the program has drawn: its start is no answer to a key.
    for (int tries = 0; tries < 100 && blank(s.screen()); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (int i = 0; i < 40; ++i) {
      const std::vector<std::string> before = settled(s).rows;
      if (joined(before).find(wanted) != std::string::npos) return true;
      const_cast<TmuxSession&>(s).keys({key});
      for (int tries = 0; tries < 30 && s.screen() == before; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    return joined(settled(s).rows).find(wanted) != std::string::npos;
  }

  // From the launcher to a price of 7 typed and not yet entered.
  static void toTheLineTyped(TmuxSession& s) {
    ASSERT_TRUE(pressUntil(s, "x", kRules)) << joined(s.screen());
    s.keys({"x"});
    ASSERT_TRUE(s.waitForText(kMenu)) << joined(s.screen());
    s.keys({"2"});
    ASSERT_TRUE(s.waitForText("Rahnulia kädessä =  500")) << joined(s.screen());
    s.keys({"1"});
    ASSERT_TRUE(s.waitForText("uusi nakkien hinta ??")) << joined(s.screen());
    s.keys({"7"});
    ASSERT_TRUE(s.waitForText(kPricePrompt)) << joined(s.screen());
  }

  // From there to the end: the price, a day, the status screen, Esc; the
  // screen at each step.
  static std::vector<Shown> toTheEnd(TmuxSession& s) {
    std::vector<Shown> shown;
    s.keys({"Enter"});
    EXPECT_TRUE(s.waitForText("Nakin hinta =  7")) << joined(s.screen());
    shown.push_back(settled(s));
    s.keys({"9"});
    EXPECT_TRUE(pressUntil(s, "x", "NAKKIEN MYYNIN VALVONTA")) << joined(s.screen());
    shown.push_back(settled(s));
    s.keys({"x"});
    EXPECT_TRUE(s.waitForText("Valintasi")) << joined(s.screen());
    shown.push_back(settled(s));
    s.keys({"Escape"});
    EXPECT_TRUE(s.waitForText("EXIT=0")) << joined(s.screen());
    shown.push_back(settled(s));
    return shown;
  }

  // The game program of the chain that runs now, if one does.
  pid_t gameProcess(const std::string& file) const {
    for (const pid_t pid : grilli::test::processesMarked(mark())) {
      std::error_code ec;
      if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename() == file) {
        return pid;
      }
    }
    return 0;
  }

  bool gameGone(const std::string& file) const {
    for (int i = 0; i < 100 && gameProcess(file) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return gameProcess(file) == 0;
  }

  grilli::test::TempDir temp_{"grilli-journal"};
  const fs::path dir_ = temp_.path();
  std::vector<grilli::test::ExitReport> reports_;
  std::vector<std::unique_ptr<TmuxSession>> sessions_;
};

enum class End { HangUp, Kill };

class InterruptedGame : public JournalTerminal, public testing::WithParamInterface<End> {};

TEST_P(InterruptedGame, ResumesAtTheScreenItLeftAndPlaysOnAsTheGameNeverCutOff) {
  // The game never cut off, for its screens.
  TmuxSession& whole = start("launcher", "whole");
  toTheLineTyped(whole);
  if (HasFatalFailure()) return;
  const std::vector<Shown> expected = toTheEnd(whole);
  // A clean end leaves no journal to resume: it is the last game's.
  EXPECT_FALSE(fs::exists(stateDir() / "journal"));
  EXPECT_TRUE(fs::exists(stateDir() / "last.journal"));
  sessions_.clear();

  TmuxSession& cut = start("launcher", "cut");
  toTheLineTyped(cut);
  if (HasFatalFailure()) return;
  const Shown before = settled(cut);
  const pid_t game = gameProcess("keski.PEL");
  ASSERT_NE(game, 0) << "the level does not run in the launcher's place";
  if (GetParam() == End::HangUp) {
    sessions_.clear();  // the terminal goes: the game gets its hang-up
  } else {
    kill(game, SIGKILL);
  }
  ASSERT_TRUE(gameGone("keski.PEL"));
  ASSERT_TRUE(fs::exists(stateDir() / "journal"));

  TmuxSession& resumed = start("launcher", "resumed");
  ASSERT_TRUE(resumed.waitForText(kPricePrompt)) << joined(resumed.screen());
  const Shown after = settled(resumed);
  EXPECT_EQ(text(after), text(before));
  const std::vector<Shown> rest = toTheEnd(resumed);
  ASSERT_EQ(rest.size(), expected.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    EXPECT_EQ(text(rest[i]), text(expected[i])) << "step " << i;
  }
  EXPECT_EQ(reports_.back().errors(), "");
  EXPECT_FALSE(fs::exists(stateDir() / "journal"));
}

INSTANTIATE_TEST_SUITE_P(Ends, InterruptedGame, testing::Values(End::HangUp, End::Kill),
                         [](const testing::TestParamInfo<End>& p) {
                           return p.param == End::HangUp ? "HangUp" : "Sigkill";
                         });

TEST_F(JournalTerminal, ASecondGameMeanwhilePlaysWithoutAJournalAndTouchesNoneOfTheFirsts) {
  TmuxSession& first = start("launcher", "first");
  toTheLineTyped(first);
  if (HasFatalFailure()) return;
  const Shown before = settled(first);
  TmuxSession& second = start("helppo.PEL", "second");
  ASSERT_TRUE(second.waitForText("Rahnulia kädessä =  750")) << joined(second.screen());
  second.keys({"Escape"});
  ASSERT_TRUE(second.waitForText("EXIT=0")) << joined(second.screen());
  EXPECT_NE(reports_.back().errors().find("toinen peli pitää päiväkirjaa"), std::string::npos)
      << reports_.back().errors();
  EXPECT_FALSE(fs::exists(stateDir() / "last.journal"));
  // The first game's journal goes on: cut off and resumed, it is the first's.
  kill(gameProcess("keski.PEL"), SIGKILL);
  ASSERT_TRUE(gameGone("keski.PEL"));
  TmuxSession& resumed = start("launcher", "resumed");
  ASSERT_TRUE(resumed.waitForText(kPricePrompt)) << joined(resumed.screen());
  EXPECT_EQ(text(settled(resumed)), text(before));
}

// A typed answer is read in the language it was typed in: a resume replays
// the game in the languages it was played in, then goes on in the one that
// the next start asks for, if any, and a later resume replays that change.
TEST_F(JournalTerminal, AResumeReplaysInTheGamesLanguagesAndGoesOnInTheOneAsked) {
  const auto cutOff = [this] {
    kill(gameProcess("helppo.PEL"), SIGKILL);
    return gameGone("helppo.PEL");
  };
  TmuxSession& english = start("helppo.PEL", "english", "GRILLI_LANGUAGE=en");
  ASSERT_TRUE(english.waitForText("Your choice")) << joined(english.screen());
  english.keys({"1", "7"});
  ASSERT_TRUE(english.waitForText("hot dog price be ?? 7")) << joined(english.screen());
  ASSERT_TRUE(cutOff());

  TmuxSession& asked = start("helppo.PEL", "asked", "GRILLI_LANGUAGE=fi");
  ASSERT_TRUE(asked.waitForText("hot dog price be ?? 7")) << joined(asked.screen());
  asked.keys({"Enter"});
  ASSERT_TRUE(asked.waitForText("Valintasi")) << joined(asked.screen());
  asked.keys({"1", "4"});
  ASSERT_TRUE(asked.waitForText("uusi nakkien hinta ?? 4")) << joined(asked.screen());
  ASSERT_TRUE(cutOff());

  TmuxSession& unasked = start("helppo.PEL", "unasked", "-u GRILLI_LANGUAGE");
  ASSERT_TRUE(unasked.waitForText("uusi nakkien hinta ?? 4")) << joined(unasked.screen());
  unasked.keys({"Enter"});
  ASSERT_TRUE(unasked.waitForText("Nakin hinta =  4")) << joined(unasked.screen());
  EXPECT_EQ(reports_.back().errors(), "");
}

TEST_F(JournalTerminal, AJournalThatIsNoneIsKeptAsideAndANewGameStarts) {
  fs::create_directories(stateDir());
  const std::string notAJournal = "#!/bin/sh\nrm -rf ~\n";
  std::ofstream(stateDir() / "journal") << notAJournal;
  TmuxSession& s = start("launcher", "bad");
  ASSERT_TRUE(pressUntil(s, "x", kRules)) << joined(s.screen());
  EXPECT_EQ(grilli::test::readFile(stateDir() / "journal.bad"), notAJournal);
  // The new game keeps a journal of its own, which the level it starts
  // goes on with; the one line comes when the game is over, below it.
  s.keys({"x"});
  ASSERT_TRUE(s.waitForText(kMenu)) << joined(s.screen());
  s.keys({"3"});
  ASSERT_TRUE(s.waitForText("Rahnulia kädessä =  250")) << joined(s.screen());
  s.keys({"Escape"});
  ASSERT_TRUE(s.waitForText("EXIT=0")) << joined(s.screen());
  const std::string said = reports_.back().errors();
  EXPECT_EQ(said.rfind("vaikea.PEL: keskeytynyttä peliä ei voi jatkaa (ei päiväkirja)", 0), 0u)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(fs::exists(stateDir() / "last.journal"));
}

}  // namespace
}  // namespace e2e
