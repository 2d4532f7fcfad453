// How a wait for a child ends, and how the child and all it started end with
// it: at the time limit, after the grace a child that ignores SIGTERM gets,
// and the members of its group that outlive it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "console/system/child_process.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using grilli::test::pidIn;
using grilli::test::processEnds;
using grilli::test::ProcessReaper;
using grilli::test::TempDir;
using grilli::test::writeScript;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class ChildEnds : public testing::Test {
 protected:
  // A shell script in the test's directory, run there in a session of its
  // own; its processes write their ids next to it.
  sys::ProcessStart script(const std::string& body) {
    writeScript(dir_.path() / "child.sh",
                "cd " + grilli::test::shellQuote(dir_.path()) + "\n" + body);
    sys::ProcessStart launch;
    launch.program = "/bin/sh";
    launch.args = {"sh", (dir_.path() / "child.sh").string()};
    launch.group = sys::ProcessStart::Group::OwnSession;
    return launch;
  }
  pid_t pidOf(const std::string& name) const { return pidIn(dir_.path() / (name + ".pid")); }

  TempDir dir_;
  ProcessReaper reaper_;  // whatever a failing check leaves running
};

TEST_F(ChildEnds, TheTimeLimitEndsTheWaitWhenItRunsOut) {
  // The child would end by itself a second after the limit.
  const sys::ProcessStart launch = script("echo $$ > child.pid; exec sleep 2");
  sys::WaitHooks hooks;
  hooks.timeLimitSeconds = 1;
  const sys::ChildResult r = sys::runChild(launch, hooks);
  reaper_.group(pidOf("child"));
  EXPECT_EQ(r.end, sys::ChildEnd::TimedOut);
  EXPECT_TRUE(WIFSIGNALED(r.waitStatus) && WTERMSIG(r.waitStatus) == SIGTERM) << r.waitStatus;
}

TEST_F(ChildEnds, ChildThatIgnoresSigtermIsKilledAfterAShortGrace) {
  const sys::ProcessStart launch = script("trap '' TERM; echo $$ > child.pid; exec sleep 30");
  sys::WaitHooks hooks;
  hooks.timeLimitSeconds = 0.2;
  const Clock::time_point start = Clock::now();
  const sys::ChildResult r = sys::runChild(launch, hooks);
  reaper_.group(pidOf("child"));
  EXPECT_EQ(r.end, sys::ChildEnd::TimedOut);
  EXPECT_TRUE(WIFSIGNALED(r.waitStatus) && WTERMSIG(r.waitStatus) == SIGKILL) << r.waitStatus;
  // A second of grace, loosely: far less than the child's own 30.
  EXPECT_LT(secondsSince(start), 5);
}

// A child that ends by itself takes along what it left running in its
// group, also what ignores SIGTERM: nothing of a command outlives it.
TEST_F(ChildEnds, WhatAChildLeftRunningGoesWhenItEnds) {
  const sys::ProcessStart launch = script(
      "echo $$ > child.pid\n"
      "sh -c 'echo $$ > left.pid; exec sleep 30' &\n"
      "sh -c \"trap '' TERM; echo \\$\\$ > stubborn.pid; exec sleep 30\" &\n"
      "while [ ! -s left.pid ] || [ ! -s stubborn.pid ]; do sleep 0.01; done");
  const Clock::time_point start = Clock::now();
  const sys::ChildResult r = sys::runChild(launch);
  reaper_.group(pidOf("child"));
  EXPECT_EQ(r.end, sys::ChildEnd::Finished);
  EXPECT_TRUE(WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0) << r.waitStatus;
  for (const char* left : {"left", "stubborn"}) {
    ASSERT_GT(pidOf(left), 0) << left;
    EXPECT_TRUE(processEnds(pidOf(left))) << left << " outlived the child";
  }
  EXPECT_LT(secondsSince(start), 5);
}

TEST_F(ChildEnds, WhatTheChildStartedGoesWithItEvenWhenItIgnoresSigterm) {
  // The child ends at SIGTERM; the member it started does not.
  const sys::ProcessStart launch = script(
      "echo $$ > child.pid\n"
      "sh -c \"trap '' TERM; echo \\$\\$ > member.pid; exec sleep 30\" &\n"
      "wait");
  sys::WaitHooks hooks;
  hooks.breakRequested = [&] { return pidOf("member") > 0; };
  hooks.timeLimitSeconds = 10;
  const sys::ChildResult r = sys::runChild(launch, hooks);
  reaper_.group(pidOf("child"));
  EXPECT_EQ(r.end, sys::ChildEnd::Interrupted);
  const pid_t member = pidOf("member");
  ASSERT_GT(member, 0);
  reaper_.process(member);
  EXPECT_TRUE(processEnds(member)) << "the member that ignored SIGTERM is still running";
}

}  // namespace
