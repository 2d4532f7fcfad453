// Terminals that press the program from outside: one that has stopped
// reading while the program's output backs up, which must not keep an
// ending signal from ending the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/pty_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

class StalledTerminal : public testing::Test {
 protected:
  StalledTerminal() { fs::copy_file(GRILLI_PICTURE_DEMO, dir_ / "kuva"); }

  e2e::PtyProgram::Options demo() const {
    return {{(dir_ / "kuva").string()},
            {"TERM=xterm-256color", "LC_ALL=C.UTF-8"},
            {"COLORTERM", "TMUX", "STY", "GRILLI_GRAPHICS", "KONSOLE_VERSION"}};
  }

  grilli::test::TempDir scratch_{"grilli-stalled"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(StalledTerminal, AnEndingSignalEndsTheProgramWhileItsOutputIsBackedUp) {
  for (const int sig : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    e2e::PtyProgram program(demo());
    ASSERT_TRUE(program.started());
    ASSERT_GE(program.readUntil("Kuvan koe"), 0) << program.output();
    // From here on nothing is read. Each new size is a whole screen drawn
    // again, far more than the terminal's buffers hold: the program ends up
    // waiting in its write.
    for (int i = 0; i < 300; ++i) {
      program.resize(i % 2 ? 30 : 25, i % 2 ? 100 : 80);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_GE(program.unreadBytes(), 4000) << "the output did not back up";
    ASSERT_FALSE(program.end(0)) << "the program ended before the signal";

    ASSERT_EQ(kill(program.pid(), sig), 0);
    const std::optional<int> status = program.end(5);
    ASSERT_TRUE(status) << "the program still waits on its terminal 5 s after the signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
  }
}

}  // namespace
