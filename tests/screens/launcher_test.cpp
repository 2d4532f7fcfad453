// The launcher from the animation to the game program or the credits.
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/screen_test.h"

namespace grilli::test {
namespace {

using console::ExecStatus;
using console::Key;
using console::ShellStatus;

// The failure tests below expect this name at the end of their messages, after "in module".
const console::ProgramInfo kInfo{"LAUNCHER"};

// A key that has a scan code instead of a character: 'H' is the up arrow, 'P' the down arrow and
// ';' F1.
Key extended(char scan) { return console::extendedKey(scan); }
const Key kUp = extended('H');
const Key kF1 = extended(';');

// The launcher either ends, and the result has a status, or still waits for a key when the script
// is used up, and the result is exhausted().
ScriptedRun runLauncher(ScriptedPlatform& p) {
  return runScripted(p, launcher::runLauncher, kInfo);
}

// The menu as it stands when the launcher waits at it.
std::string menuSnapshot() {
  // One key ends the rules and none is left for the menu, so the run stops with the menu on the
  // screen.
  ScriptedPlatform p;
  p.key("x");
  runLauncher(p);
  return snapshot(p.screen());
}

TEST(Launcher, RunsTheIntroAndShowsTheRulesUntilAKey) {
  ScriptedPlatform p;
  const ScriptedRun run = runLauncher(p);
  EXPECT_TRUE(run.exhausted());
  EXPECT_EQ(p.commands, std::vector<std::string>{"play nakki.anm"});
  expectGolden("launcher_instructions", snapshot(p.screen()));
}

TEST(Launcher, ShowsTheBannerAndTheDifficultyMenu) {
  ScriptedPlatform p;
  p.key("x");
  EXPECT_TRUE(runLauncher(p).exhausted());
  EXPECT_TRUE(p.execs.empty());
  expectGolden("launcher_menu", snapshot(p.screen()));
}

TEST(Launcher, EachLevelKeyStartsItsGameProgram) {
  const std::pair<Key, const char*> levels[] = {
      {"1", "helppo.PEL"}, {"2", "keski.PEL"}, {"3", "vaikea.PEL"}};
  for (const auto& [key, program] : levels) {
    ScriptedPlatform p;
    // The first key ends the rules, the second chooses the level.
    p.key("x").key(key);
    EXPECT_EQ(runLauncher(p).status, 0) << program;
    EXPECT_EQ(p.execs, std::vector<std::string>{program});
  }
}

TEST(Launcher, TheRulesKeyIsNotPassedOnToTheMenu) {
  // Whatever ends the rules, a level key, Esc or an extended key, only
  // ends the rules.
  for (const Key& key : {Key("1"), Key("3"), esc(), kUp, kF1}) {
    ScriptedPlatform p;
    p.key(key);
    // The launcher must still want a key of its own. A "1" passed on would have started
    // helppo.PEL, and a passed-on Esc would have ended the run after the credits.
    EXPECT_TRUE(runLauncher(p).exhausted());
    EXPECT_TRUE(p.execs.empty());
    EXPECT_EQ(snapshot(p.screen()), menuSnapshot());
  }
}

TEST(Launcher, OtherKeysAtTheMenuChangeNothing) {
  ScriptedPlatform p;
  p.recordFrames = true;
  p.key("x");
  for (const Key& key : {Key("4"), Key("0"), Key("a"), Key(" "), Key("\r"), Key("\x08"), kUp, kF1,
                         extended('P'), Key("\xE4")}) {
    p.key(key);
  }
  // This last key still has to work after all the ignored ones, and it ends the run with the menu
  // as the last thing shown.
  p.key("2", 1.0);
  EXPECT_EQ(runLauncher(p).status, 0);
  EXPECT_EQ(p.execs, std::vector<std::string>{"keski.PEL"});
  // Once the menu stood on the screen, nothing else was shown.
  const std::string menu = menuSnapshot();
  // Both back() and the size() - 1 below need at least one frame.
  ASSERT_FALSE(p.frames.empty());
  EXPECT_EQ(snapshot(p.frames.back()), menu);
  // Index of the first frame that equals the menu. With 5 frames it must be 4; any frame recorded
  // after it, even an identical one, fails the test.
  std::size_t firstMenu = 0;
  while (firstMenu < p.frames.size() && snapshot(p.frames[firstMenu]) != menu) ++firstMenu;
  EXPECT_EQ(firstMenu, p.frames.size() - 1);
}

TEST(Launcher, EscAtTheMenuShowsTheCreditsAndEndsAtOnce) {
  ScriptedPlatform p;
  p.key("x").key(esc(), 1.0);
  const ScriptedRun run = runLauncher(p);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(p.execs.empty());
  // Esc comes a second after the first key, so a limit of 1.1 s leaves no room for a timed wait.
  EXPECT_LT(p.now(), 1.05 + 0.05);  // no pause after the credits
  EXPECT_EQ(rowText(p.screen(), 1).rfind("Tehnyt     : ", 0), 0u);
  EXPECT_EQ(rowText(p.screen(), 12), "Hyviä jatkoja toivoo Grillitiimi.");
  EXPECT_EQ(rowText(p.screen(), 13), "");
  // The cursor stands at the start of the line below the last text, so whatever is printed next
  // does not run into the credits.
  EXPECT_EQ(p.screen().cursorRow, 13);
  EXPECT_EQ(p.screen().cursorCol, 1);
}

TEST(Launcher, AGameProgramThatCannotStartIsARunTimeError) {
  const std::pair<ExecStatus, const char*> failures[] = {
      {ExecStatus::NotFound, "File not found in module LAUNCHER"},
      {ExecStatus::AccessDenied, "Path/File access error in module LAUNCHER"},
      {ExecStatus::TooManyFiles, "Too many files in module LAUNCHER"},
  };
  for (const auto& [status, message] : failures) {
    ScriptedPlatform p;
    p.execStatus = status;
    // "x" ends the rules, "2" picks the program that fails to start, and "y" answers the prompt of
    // the error report.
    p.key("x").key("2").key("y", 2.0);
    EXPECT_EQ(runLauncher(p).status, 1) << message;
    EXPECT_TRUE(p.execs.empty());
    // The report comes below the menu, which is still on the screen.
    EXPECT_EQ(rowText(p.screen(), 17), "3. Vaikea");
    EXPECT_EQ(rowText(p.screen(), 19), message);
    EXPECT_EQ(rowText(p.screen(), 21), "Hit any key to return to system");
  }
}

TEST(Launcher, ACommandInterpreterThatCannotStartIsARunTimeError) {
  const std::pair<ShellStatus, const char*> failures[] = {
      {ShellStatus::OutOfMemory, "Out of memory in module LAUNCHER"},
      {ShellStatus::CannotStart, "Illegal function call in module LAUNCHER"},
  };
  for (const auto& [status, message] : failures) {
    ScriptedPlatform p;
    p.shellStatus = status;
    // The animation comes before the rules, so its failure leaves no rules to dismiss and the one
    // key answers the error report.
    p.key("y", 2.0);
    EXPECT_EQ(runLauncher(p).status, 1) << message;
    EXPECT_EQ(rowText(p.screen(), 2), message);
  }
}

}  // namespace
}  // namespace grilli::test
