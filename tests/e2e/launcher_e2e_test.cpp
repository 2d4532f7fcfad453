// The launcher and the animation player end to end in a real terminal
// (tmux): the intro, the rules, the menu and the game program it starts, the
// credits it leaves behind, and the files it may find missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/program_terminal.h"
#include "tests/support/processes.h"

#ifndef GRILLI_GAME_DIR
#error "GRILLI_GAME_DIR must name the game directory"
#endif

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kGameDir = GRILLI_GAME_DIR;
const std::string kIntro = "NAKKI  ÖKÄ-COLA";  // the stand in nakki.anm
const std::string kRules = "Ossin Grillikoju v1.5 Tehnyt : Grillitiimi";
const std::string kMenu = "Valitseppa vaikeustaso.";

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

class LauncherTerminal : public ProgramTerminal {
 protected:
  LauncherTerminal() : ProgramTerminal("grilli-launcher") {}

  // Runs `program` (with `args`) from the root directory, far from its own,
  // and reports its end; `env` are extra NAME=value words. Its standard
  // error, and that of the commands it runs, goes to the file "r.stderr".
  void start(const std::string& program, const std::string& args = "", const std::string& env = "",
             int rows = 25) {
    startProgram(env + " " + shellQuote(program) + " " + args, TmuxSession::Options{80, rows, "/"});
  }

  // A game directory of its own with only the named files of the built one.
  std::string partialGameDir(std::initializer_list<const char*> files) {
    const fs::path game = dir_ / "peli";
    fs::create_directory(game);
    for (const char* f : files) fs::copy_file(fs::path(kGameDir) / f, game / f);
    return (game / "launcher").string();
  }
};

TEST_F(LauncherTerminal, FromTheIntroThroughTheMenuToKeskiWithFiveHundredMarks) {
  start(kGameDir + "/launcher");
  ASSERT_TRUE(waitFor(kIntro, 5)) << joined(session_->screen());
  // The intro plays to its end by itself, and the rules replace it.
  ASSERT_TRUE(waitFor(kRules, 10)) << joined(session_->screen());
  std::vector<std::string> rows = session_->screen();
  EXPECT_EQ(rowOf(rows, kRules), 1) << joined(rows);
  EXPECT_EQ(rowOf(rows, kIntro), 0) << joined(rows);
  EXPECT_EQ(rowOf(rows, "Myös muu posti on tervetullutta."), 19) << joined(rows);

  session_->keys({"Right"});
  ASSERT_TRUE(waitFor(kMenu)) << joined(session_->screen());
  rows = session_->screen();
  EXPECT_EQ(rows[7].rfind("◄OSSIN GRILLIKOJU VERSIO 1.5", 0), 0u) << joined(rows);
  EXPECT_EQ(rowOf(rows, "2. Keskitaso"), 16) << joined(rows);

  session_->keys({"2"});
  ASSERT_TRUE(waitFor("Rahnulia kädessä =  500")) << joined(session_->screen());
  rows = session_->screen();
  // The game's own banner, with its two leading blanks, and its menu.
  EXPECT_EQ(rows[7].rfind("◄  OSSIN GRILLIKOJU VERSIO 1.5", 0), 0u) << joined(rows);
  EXPECT_GT(rowOf(rows, "9. Odota asiakkaita"), 0) << joined(rows);

  session_->keys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_TRUE(waitFor("Hyviä jatkoja toivoo Grillitiimi")) << joined(session_->screen());
}

// Keys typed ahead at the menu pass to the game the menu starts, as the
// PC's keyboard buffer passes them: the level (helppo) and the game's first
// choice (hot dogs to buy) in one go.
TEST_F(LauncherTerminal, KeysTypedAheadAtTheMenuReachTheGame) {
  start(kGameDir + "/launcher");
  ASSERT_TRUE(waitFor(kIntro, 5)) << joined(session_->screen());
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kRules)) << joined(session_->screen());
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kMenu)) << joined(session_->screen());
  session_->type("12");
  EXPECT_TRUE(waitFor("Kunka monta nakkia ostat ??")) << joined(session_->screen());
}

TEST_F(LauncherTerminal, AKeyEndsTheIntroAndIsNotTakenForTheRules) {
  start(kGameDir + "/launcher");
  ASSERT_TRUE(waitFor(kIntro, 5)) << joined(session_->screen());
  const auto pressed = Clock::now();
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kRules, 3)) << joined(session_->screen());
  EXPECT_LT(secondsSince(pressed), 2.0);  // the intro alone runs about five seconds
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(rowOf(session_->screen(), kRules), 1) << joined(session_->screen());
  EXPECT_EQ(rowOf(session_->screen(), kMenu), 0) << joined(session_->screen());
}

TEST_F(LauncherTerminal, EscAtTheMenuLeavesTheCreditsOnTheTerminal) {
  // In a terminal of the screen's own size the prompt comes right below
  // the credits and scrolls nothing away.
  start(kGameDir + "/launcher", "", "", 25);
  ASSERT_TRUE(waitFor(kIntro, 5)) << joined(session_->screen());
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kRules)) << joined(session_->screen());
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kMenu)) << joined(session_->screen());
  session_->keys({"Up", "F1", "4", "Escape"});
  EXPECT_EQ(exitStatus(), 0);
  ASSERT_TRUE(waitFor("EXIT=0")) << joined(session_->screen());
  const std::vector<std::string> rows = session_->screen();
  const int first = rowOf(rows, "Tehnyt     : ");
  ASSERT_EQ(first, 1) << joined(rows);
  const auto at = [&](int offset) { return rows[static_cast<std::size_t>(first - 1 + offset)]; };
  EXPECT_EQ(at(1).rfind("Julkaissut : ", 0), 0u) << joined(rows);
  EXPECT_EQ(at(5).rfind("Lähetä bugi-ilmoitukset", 0), 0u) << joined(rows);
  EXPECT_EQ(at(9), "HUOM! Eteen ei tule www:tä.") << joined(rows);
  EXPECT_EQ(at(11), "Hyviä jatkoja toivoo Grillitiimi.") << joined(rows);
  EXPECT_EQ(rowOf(rows, "EXIT=0"), 13) << joined(rows);
  EXPECT_EQ(rowOf(rows, kMenu), 0) << joined(rows);
  EXPECT_EQ(rowOf(rows, "OSSIN GRILLIKOJU"), 0) << joined(rows);
}

TEST_F(LauncherTerminal, AMissingAnimationAndGameProgramAreReportedAndSurvived) {
  // The player is there but not the animation, nor any game program.
  start(partialGameDir({"launcher", "play"}));
  ASSERT_TRUE(waitFor(kRules, 5)) << joined(session_->screen());
  EXPECT_EQ(errors(), "play: nakki.anm: tiedostoa ei löydy\n");
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kMenu)) << joined(session_->screen());
  session_->keys({"3"});
  ASSERT_TRUE(waitFor("File not found in module LAUNCHER")) << joined(session_->screen());
  ASSERT_TRUE(waitFor("Hit any key to return to system")) << joined(session_->screen());
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  session_->keys({"x"});
  EXPECT_EQ(exitStatus(), 1);
}

TEST_F(LauncherTerminal, WithoutAPlayerTheRulesComeAtOnce) {
  // No play anywhere on the way: the shell says so and the launcher goes on.
  start(partialGameDir({"launcher"}), "", "PATH=/nonexistent");
  ASSERT_TRUE(waitFor(kRules, 5)) << joined(session_->screen());
  EXPECT_NE(errors().find("play: not found"), std::string::npos) << errors();
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kMenu)) << joined(session_->screen());
}

// What the animation's command leaves running in the background ends with
// the command, not with the game or never.
TEST_F(LauncherTerminal, WhatTheAnimationLeftRunningEndsWithIt) {
  const std::string launcher = partialGameDir({"launcher"});
  const fs::path left = dir_ / "left.pid";
  writeScript(fs::path(launcher).parent_path() / "play",
              "sleep 30 &\necho $! > " + shellQuote(left.string()));
  start(launcher);
  ASSERT_TRUE(waitFor(kRules, 5)) << joined(session_->screen());
  const pid_t sleeper = grilli::test::pidIn(left);
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(grilli::test::processEnds(sleeper, 2)) << "the animation's job outlived it";
  session_->keys({"x"});
  ASSERT_TRUE(waitFor(kMenu)) << joined(session_->screen());
}

// The launcher killed outright while its animation plays takes the
// animation along: nothing goes on drawing over the shell or reading its
// keys.
TEST_F(LauncherTerminal, TheAnimationEndsWithALauncherKilledOutright) {
  start(kGameDir + "/launcher");
  ASSERT_TRUE(waitFor(kIntro, 5)) << joined(session_->screen());
  pid_t launcher = 0, player = 0;
  for (const pid_t p : grilli::test::processesMarked("GRILLI_E2E_MARK=" + dir_.string())) {
    std::error_code error;
    const std::string exe =
        fs::read_symlink("/proc/" + std::to_string(p) + "/exe", error).filename().string();
    if (exe == "launcher") launcher = p;
    if (exe == "play") player = p;
  }
  ASSERT_GT(launcher, 0);
  ASSERT_GT(player, 0);
  const auto killed = Clock::now();
  kill(launcher, SIGKILL);
  EXPECT_TRUE(grilli::test::processEnds(player, 2)) << "the animation outlived the launcher";
  EXPECT_LT(secondsSince(killed), 1.0);
  EXPECT_EQ(exitStatus(), 128 + SIGKILL);
}

TEST_F(LauncherTerminal, ThePlayerAloneReportsAMissingFileInOneLine) {
  start(kGameDir + "/play", "puuttuu.anm");
  EXPECT_EQ(exitStatus(2), 1);
  EXPECT_EQ(errors(), "play: puuttuu.anm: tiedostoa ei löydy\n");
  // The terminal was never taken: the report comes on the first row.
  ASSERT_TRUE(waitFor("EXIT=1", 2)) << joined(session_->screen());
  EXPECT_EQ(session_->screen()[0], "EXIT=1") << joined(session_->screen());
}

TEST_F(LauncherTerminal, ThePlayerAloneEndsOnAKeyAndGivesTheTerminalBack) {
  start(kGameDir + "/play", shellQuote(kGameDir + "/ajo.anm"));
  ASSERT_TRUE(waitFor("OSSIN GRILLIKOJU", 5)) << joined(session_->screen());
  const auto pressed = Clock::now();
  session_->keys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_LT(secondsSince(pressed), 2.0);
  EXPECT_EQ(session_->format("#{alternate_on}"), "0");
  std::istringstream stty(report_.stty());
  std::set<std::string> words;
  for (std::string w; stty >> w;) words.insert(w.back() == ';' ? w.substr(0, w.size() - 1) : w);
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"}) {
    EXPECT_TRUE(words.count(mode)) << mode << " is off after the player";
  }
}

}  // namespace
}  // namespace e2e
