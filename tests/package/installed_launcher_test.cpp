// The installed command end to end in a real terminal (tmux), started from a
// directory far from the game's: the launcher's first screens, a level
// chosen on the command line, the end with Esc, a game cut off that goes on
// at the next start, --new and --replay. The command is
// GRILLI_COMMAND, or the package's /usr/games/ossin-grillikoju. Run by the
// package test after it installs the package; not a CTest, as it needs the
// game installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/program_terminal.h"

namespace e2e {
namespace {

std::string installedCommand() {
  const char* command = std::getenv("GRILLI_COMMAND");
  return command && *command ? command : "/usr/games/ossin-grillikoju";
}

class InstalledGame : public ProgramTerminal {
 protected:
  InstalledGame() : ProgramTerminal("grilli-installed") {}

  // Runs the command with `args` in the test's own directory, with a state
  // directory of the test's own for the journal.
  void start(const std::string& args) {
    startProgram("env XDG_STATE_HOME=" + shellQuote(stateHome().string()) + " " +
                     shellQuote(installedCommand()) + " " + args,
                 TmuxSession::Options{80, 25, dir_.string()});
  }
  std::filesystem::path stateHome() const { return dir_ / "state"; }
  std::filesystem::path stateDir() const { return stateHome() / "ossin-grillikoju"; }
};

TEST_F(InstalledGame, TheLauncherPlaysItsIntroShowsTheRulesAndTheMenuAndStartsALevel) {
  start("");
  ASSERT_TRUE(waitFor("NAKKI  ÖKÄ-COLA", 5)) << joined(session_->screen());
  session_->keys({"x"});
  ASSERT_TRUE(waitFor("Ossin Grillikoju v1.5 Tehnyt : ")) << joined(session_->screen());
  EXPECT_EQ(rowOf(session_->screen(), "Ossin Grillikoju v1.5 Tehnyt : "), 1);
  session_->keys({"x"});
  ASSERT_TRUE(waitFor("Valitseppa vaikeustaso.")) << joined(session_->screen());
  session_->keys({"1"});
  ASSERT_TRUE(waitFor("Rahnulia kädessä =  750")) << joined(session_->screen());
  session_->keys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_TRUE(waitFor("Hyviä jatkoja toivoo Grillitiimi")) << joined(session_->screen());
  EXPECT_EQ(errors(), "");
}

TEST_F(InstalledGame, ALevelOnTheCommandLineStartsWithItsCash) {
  start("--terminal --level vaikea");
  ASSERT_TRUE(waitFor("Rahnulia kädessä =  250")) << joined(session_->screen());
  EXPECT_GT(rowOf(session_->screen(), "9. Odota asiakkaita"), 0) << joined(session_->screen());
  session_->keys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
}

TEST_F(InstalledGame, AGameCutOffGoesOnAtTheNextStartAndNewStartsOver) {
  start("--terminal --level helppo");
  ASSERT_TRUE(waitFor("Rahnulia kädessä =  750")) << joined(session_->screen());
  session_->keys({"1", "8"});
  ASSERT_TRUE(waitFor("hinta ?? 8")) << joined(session_->screen());
  session_.reset();  // the terminal closes under the game
  // The game goes on whatever is asked for, until --new.
  for (const char* args : {"--terminal", "--terminal --level vaikea"}) {
    start(args);
    ASSERT_TRUE(waitFor("hinta ?? 8")) << args << "\n" << joined(session_->screen());
    session_.reset();
  }
  // Its journal replays to where it was cut off, and the replay ends there.
  const std::string journal = (stateDir() / "journal").string();
  start("--terminal --replay " + shellQuote(journal));
  ASSERT_TRUE(waitFor("EXIT=0", 20)) << joined(session_->screen());
  EXPECT_GT(rowOf(session_->screen(), "hinta ?? 8"), 0) << joined(session_->screen());
  start("--terminal --replay journal");  // named from where it starts, where there is none
  ASSERT_TRUE(waitFor("EXIT=2")) << joined(session_->screen());

  start("--terminal --new --level keski");
  ASSERT_TRUE(waitFor("Rahnulia kädessä =  500")) << joined(session_->screen());
  EXPECT_TRUE(std::filesystem::exists(stateDir() / "last.journal"));  // the game set aside
  session_->keys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_FALSE(std::filesystem::exists(journal));
  // The last game now is the one that just ended.
  start("--terminal --replay " + shellQuote((stateDir() / "last.journal").string()));
  ASSERT_TRUE(waitFor("Hyviä jatkoja toivoo Grillitiimi", 20)) << joined(session_->screen());
  EXPECT_GT(rowOf(session_->screen(), "EXIT=0"), 0) << joined(session_->screen());
}

}  // namespace
}  // namespace e2e
