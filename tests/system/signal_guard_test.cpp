// The signal guard: one at a time, the dispositions it found put back when it
// goes; and in a program that runs a child, a stop (Ctrl+Z) stops the child
// with the program and a continue lets both go on, a signal that ends the
// program ends the child first, even one that ignores SIGTERM.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/system/child_process.h"
#include "console/system/signal_guard.h"
#include "tests/support/forked_child.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

namespace {

using grilli::test::ForkedChild;
using grilli::test::killedBy;
using grilli::test::pidIn;
using grilli::test::processEnds;
using grilli::test::ProcessReaper;
using grilli::test::processState;
using grilli::test::reachesState;
using grilli::test::TempDir;

using Handler = void (*)(int);

Handler handlerOf(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

TEST(SignalGuard, OneAtATimeAndWhatItFoundComesBackWhenItGoes) {
  // In a child of its own: the dispositions are the whole process's.
  const auto end = grilli::test::runInChild([] {
    signal(SIGUSR2, SIG_IGN);
    {
      const sys::SignalGuard guard;
      const Handler guarded = handlerOf(SIGTERM);
      if (guarded == SIG_DFL || handlerOf(SIGUSR2) != guarded) return 1;
      // A second guard is refused, and the first one's handlers stay.
      try {
        const sys::SignalGuard second;
        return 2;
      } catch (const std::logic_error&) {
      }
      if (handlerOf(SIGTERM) != guarded || handlerOf(SIGINT) == SIG_DFL) return 3;
    }
    if (handlerOf(SIGUSR2) != SIG_IGN || handlerOf(SIGTERM) != SIG_DFL) return 4;
    // Once the first has gone, another may come.
    const sys::SignalGuard again;
    return handlerOf(SIGTERM) == SIG_DFL ? 5 : 0;
  });
  EXPECT_EQ(end, grilli::test::exitedWith(0));
}

class GuardedProgram : public testing::Test {
 protected:
  // Forks the program: in a process group of its own (so that the kernel
  // does not drop a stop meant for it), with the guard, running `body` with
  // sh as its child in a session of its own until the child ends. Returns
  // once the child has written its id and the program waits for it.
  void start(const std::string& body) {
    program_.emplace([&] {
      setpgid(0, 0);
      sys::SignalGuard guard;
      sys::ProcessStart launch;
      launch.program = "/bin/sh";
      launch.args = {"sh", "-c", "echo $$ > " + childPidFile() + "; " + body};
      launch.group = sys::ProcessStart::Group::OwnSession;
      sys::runChild(launch);
      return 0;
    });
    ASSERT_GT(program(), 0);
    for (int i = 0; i < 300 && child() <= 0; ++i) usleep(10000);
    ASSERT_GT(child(), 0) << "the child did not start";
    reaper_.group(child());
    // Asleep in its wait: past the moment it took the child into its care.
    ASSERT_TRUE(reachesState(program(), 'S')) << processState(program());
  }

  pid_t program() const { return program_ ? program_->pid() : -1; }

  std::string childPidFile() const { return (dir_.path() / "child.pid").string(); }
  pid_t child() const { return pidIn(childPidFile()); }

  TempDir dir_;
  std::optional<ForkedChild> program_;
  ProcessReaper reaper_;  // declared last: ends what a failing check leaves running
};

TEST_F(GuardedProgram, StopTakesTheChildAlongAndContinueBringsItBack) {
  ASSERT_NO_FATAL_FAILURE(start("exec sleep 30"));
  ASSERT_EQ(kill(program(), SIGTSTP), 0);
  EXPECT_TRUE(reachesState(program(), 'T')) << processState(program());
  EXPECT_TRUE(reachesState(child(), 'T')) << "the child runs on while the program is stopped";
  ASSERT_EQ(kill(program(), SIGCONT), 0);
  EXPECT_TRUE(reachesState(child(), 'S')) << processState(child());
  EXPECT_TRUE(reachesState(program(), 'S')) << processState(program());
}

TEST_F(GuardedProgram, EndingSignalEndsAChildThatIgnoresSigterm) {
  ASSERT_NO_FATAL_FAILURE(start("trap '' TERM; exec sleep 30"));
  ASSERT_EQ(kill(program(), SIGTERM), 0);
  EXPECT_EQ(program_->end(3), killedBy(SIGTERM));
  EXPECT_TRUE(processEnds(child())) << "the child outlived the program";
}

}  // namespace
