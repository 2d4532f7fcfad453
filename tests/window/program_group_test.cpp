// The programs of the window: the first one started with the connection
// inherited, its exit status, and the end of the whole group as a hang-up
// ends it, also for members that ignore the hang-up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>

#include "console/window/host/program_group.h"
#include "console/window/host/program_link.h"
#include "console/window/protocol.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

namespace window {
namespace {

using grilli::test::pidIn;
using grilli::test::processEnds;
using grilli::test::ProcessReaper;
using grilli::test::readFile;
using grilli::test::shellQuote;
using grilli::test::TempDir;
using grilli::test::writeScript;
using Clock = std::chrono::steady_clock;

class ProgramGroupTest : public testing::Test {
 protected:
  ProgramGroupTest() { connection_ = open("/dev/null", O_RDWR | O_CLOEXEC); }
  ~ProgramGroupTest() override { close(connection_); }

  // Starts a script that runs in the test's directory; its processes write
  // their ids there.
  void start(const std::string& body) {
    const std::string program = (dir_.path() / "program").string();
    writeScript(program,
                "cd " + shellQuote(dir_.path().string()) + "\necho $$ > leader.pid\n" + body);
    ASSERT_EQ(group_.start(program, connection_, [this](int status) { exited_ = status; }),
              std::nullopt);
    for (int i = 0; i < 300 && pidIn(file("leader.pid")) <= 0; ++i) usleep(10000);
    reaper_.group(pidIn(file("leader.pid")));
  }
  std::string file(const std::string& name) const { return (dir_.path() / name).string(); }
  // Waits for a file that a process of the group writes.
  bool waitForFile(const std::string& name) const {
    for (int i = 0; i < 300; ++i) {
      if (!readFile(file(name)).empty()) return true;
      usleep(10000);
    }
    return false;
  }

  TempDir dir_;
  int connection_ = -1;
  std::atomic<int> exited_{-1};
  ProcessReaper reaper_;  // whatever a failing check leaves running
  ProgramGroup group_;    // ended first, as the host ends it
};

TEST_F(ProgramGroupTest, TheProgramInheritsTheConnectionAndItsStatusIsReported) {
  start("fd=$" + std::string(kFdVariable) +
        "\n[ \"$fd\" -gt 2 ] && { : >&\"$fd\"; } 2>/dev/null && echo open > fd\nexit 7");
  for (int i = 0; i < 300 && exited_ < 0; ++i) usleep(10000);
  EXPECT_EQ(exited_, 7);
  EXPECT_FALSE(group_.running());
  EXPECT_EQ(readFile(file("fd")), "open\n");
  EXPECT_EQ(group_.end(0), 7);
}

TEST_F(ProgramGroupTest, AProgramThatCannotStartSaysWhy) {
  const auto error = group_.start(file("puuttuu"), connection_, [](int) {});
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("puuttuu"), std::string::npos) << *error;
  EXPECT_FALSE(group_.running());
}

TEST_F(ProgramGroupTest, AProgramThatEndsWithinTheGraceGetsNoHangUp) {
  start("trap 'echo hup > hup' HUP\nsleep 0.3\nexit 3");
  EXPECT_TRUE(group_.running());
  EXPECT_EQ(group_.end(5000), 3);
  EXPECT_EQ(readFile(file("hup")), "");
}

TEST_F(ProgramGroupTest, TheEndIsAHangUp) {
  start("exec sleep 30");
  EXPECT_EQ(group_.end(0), 128 + SIGHUP);
  EXPECT_FALSE(group_.running());
}

// A program, or a program it started, that ignores the hang-up is killed.
TEST_F(ProgramGroupTest, MembersThatIgnoreTheHangUpAreKilled) {
  struct Case {
    const char* what;
    const char* body;
    int status;
  };
  for (const Case c : {
           Case{"the first program", "trap '' HUP\nexec sleep 30", 128 + SIGKILL},
           Case{"a program it started",
                "sh -c \"trap '' HUP; echo \\$\\$ > member.pid; exec sleep 30\" &\nwait",
                128 + SIGHUP},
       }) {
    SCOPED_TRACE(c.what);
    std::remove(file("member.pid").c_str());
    std::remove(file("leader.pid").c_str());
    ProgramGroup group;
    const std::string program = file("program");
    writeScript(program,
                "cd " + shellQuote(dir_.path().string()) + "\necho $$ > leader.pid\n" + c.body);
    ASSERT_EQ(group.start(program, connection_, [](int) {}), std::nullopt);
    ASSERT_TRUE(waitForFile(c.status == 128 + SIGKILL ? "leader.pid" : "member.pid"));
    reaper_.group(pidIn(file("leader.pid")));
    const pid_t member = pidIn(file("member.pid"));
    reaper_.process(member);
    const Clock::time_point before = Clock::now();
    EXPECT_EQ(group.end(0), c.status);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - before).count(), 5);
    if (member > 0) {
      EXPECT_TRUE(processEnds(member)) << "the member outlived the window";
    }
  }
}

// The host keeps no end of the programs' side of the connection: once they
// have all ended, it reads the end of the connection.
TEST(ProgramLinkTest, TheConnectionEndsWithTheProgramsThatHoldIt) {
  TempDir dir;
  const std::string program = (dir.path() / "program").string();
  writeScript(program, "exit 0");
  ProgramLink link;
  ASSERT_TRUE(link.start(program, 0));
  bool disconnected = false;
  for (int i = 0; i < 300 && !disconnected; ++i) {
    disconnected = link.take().disconnected;
    if (!disconnected) usleep(10000);
  }
  EXPECT_TRUE(disconnected);
  EXPECT_EQ(link.hangUp(0), 0);
}

}  // namespace
}  // namespace window
