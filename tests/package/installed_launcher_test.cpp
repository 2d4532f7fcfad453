// The installed command end to end in a real terminal (tmux), started from a
// directory far from the game's: the launcher's first screens, a level
// chosen on the command line, and the end with Esc. The command is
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

  // Runs the command with `args` in the test's own directory.
  void start(const std::string& args) {
    startProgram(shellQuote(installedCommand()) + " " + args,
                 TmuxSession::Options{80, 25, dir_.string()});
  }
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

}  // namespace
}  // namespace e2e
