// Terminals that press the program from outside: one that has stopped
// reading while the program's output backs up, which must not keep an
// ending signal from ending the program; and a paste far larger than the
// machine's type-ahead buffer, which must not grow the program's memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/pty_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

class PressedTerminal : public testing::Test {
 protected:
  PressedTerminal() { fs::copy_file(GRILLI_PICTURE_DEMO, dir_ / "kuva"); }

  // A terminal that answers none of the start-up queries.
  static e2e::PtyProgram::Options on(const std::string& program) {
    return {{program},
            {"TERM=xterm-256color", "LC_ALL=C.UTF-8"},
            {"COLORTERM", "TMUX", "STY", "GRILLI_GRAPHICS", "KONSOLE_VERSION"}};
  }
  e2e::PtyProgram::Options demo() const { return on((dir_ / "kuva").string()); }

  grilli::test::TempDir scratch_{"grilli-pressed"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(PressedTerminal, AnEndingSignalEndsTheProgramWhileItsOutputIsBackedUp) {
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

TEST_F(PressedTerminal, APasteFarLargerThanTheBufferKeepsTheProgramsMemoryFlat) {
  e2e::PtyProgram program(on(std::string(GRILLI_GAME_DIR) + "/helppo.PEL"));
  ASSERT_TRUE(program.started());
  ASSERT_GE(program.readUntil("Valintasi"), 0) << program.output();
  ASSERT_TRUE(program.send("8"));
  ASSERT_GE(program.readUntil("Haluatko maksaa velkasi? (k/e)?"), 0) << program.output();
  const long before = program.residentKiB();
  // 1.1 MB into the line input: a letter and a Backspace, over and over.
  std::string paste;
  for (int i = 0; i < 550'000; ++i) paste += "x\x7f";
  ASSERT_TRUE(program.send(paste, 90)) << "the program stopped reading the paste";
  const long peak = program.peakResidentKiB();
  // What the buffer could not hold is lost: the line is cleared by hand,
  // and the game goes on.
  ASSERT_TRUE(program.send(std::string(300, '\x7f') + "e\r"));
  EXPECT_GE(program.readUntil("Kuinka paljon otat velkaa??"), 0) << program.since(program.mark());
  ASSERT_GT(before, 0);
  std::printf("resident memory %ld KiB before the paste, at most %ld KiB with it\n", before, peak);
#if defined(GRILLI_SANITIZED)
  // The address sanitizer keeps freed memory in quarantine: resident memory
  // says nothing of what the program holds.
#else
  EXPECT_LT(peak - before, 8 * 1024) << "KiB: the program read the paste without bound";
#endif
}

}  // namespace
