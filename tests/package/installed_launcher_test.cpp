// The installed command end to end in a real terminal (tmux), started from a
// directory far from the game's: the launcher's first screens, a level
// chosen on the command line, and the end with Esc. The command is
// GRILLI_COMMAND, or the package's /usr/games/ossin-grillikoju. Run by the
// package test after it installs the package; not a CTest, as it needs the
// game installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "exit_report.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using e2e::joined;
using e2e::readFile;
using e2e::rowOf;
using e2e::shellQuote;
using e2e::TmuxSession;

std::string installedCommand() {
  const char* command = std::getenv("GRILLI_COMMAND");
  return command && *command ? command : "/usr/games/ossin-grillikoju";
}

class InstalledGame : public testing::Test {
 protected:
  InstalledGame() {
    char name[] = "/tmp/grilli-installed-XXXXXX";
    dir_ = mkdtemp(name);
  }
  ~InstalledGame() override {
    session_.reset();
    fs::remove_all(dir_);
  }

  // Runs the command with `args` in the test's own directory, and reports
  // its end in the files "r.status" and "r.stderr" there.
  void start(const std::string& args) {
    const std::string command = grilli::test::ExitReport(dir_ / "r").command(
        "env LC_ALL=C.UTF-8 " + shellQuote(installedCommand()) + " " + args);
    session_ = std::make_unique<TmuxSession>(command, TmuxSession::Options{80, 25, dir_.string()});
  }

  bool waitFor(const std::string& text, double seconds = 10) {
    return session_->waitForText(text, seconds);
  }

  int exitStatus() {
    for (int i = 0; i < 250 && !fs::exists(dir_ / "r.status"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string status = readFile(dir_ / "r.status");
    if (status.empty()) ADD_FAILURE() << "the game did not end:\n" << joined(session_->screen());
    return status.empty() ? -1 : std::atoi(status.c_str());
  }

  fs::path dir_;
  std::unique_ptr<TmuxSession> session_;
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
  EXPECT_EQ(readFile(dir_ / "r.stderr"), "");
}

TEST_F(InstalledGame, ALevelOnTheCommandLineStartsWithItsCash) {
  start("--terminal --level vaikea");
  ASSERT_TRUE(waitFor("Rahnulia kädessä =  250")) << joined(session_->screen());
  EXPECT_GT(rowOf(session_->screen(), "9. Odota asiakkaita"), 0) << joined(session_->screen());
  session_->keys({"Escape"});
  EXPECT_EQ(exitStatus(), 0);
}

}  // namespace
