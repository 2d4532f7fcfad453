// Starting a child: its group and session, the signals it starts with
// whatever this program has made of its own, and the descriptors it gets;
// and the standard descriptors a program finds closed.
#include "console/system/process_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "console/system/standard_descriptors.h"
#include "tests/support/forked_child.h"
#include "tests/support/processes.h"

namespace {

// Ends the child and reaps it; returns its wait status.
int endChild(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Everything written to the read end until the writers have gone.
std::string readAll(int fd) {
  std::string out;
  char buffer[512];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

struct Pipe {
  Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0); }
  ~Pipe() {
    closeWrite();
    close(fds[0]);
  }
  void closeWrite() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

sys::ProcessStart shell(const std::string& script) {
  sys::ProcessStart start;
  start.program = "/bin/sh";
  start.args = {"sh", "-c", script};
  return start;
}

TEST(ProcessStart, TheChildsGroupAndSession) {
  using Group = sys::ProcessStart::Group;
  const struct {
    Group group;
    bool leadsGroup, leadsSession;
  } cases[] = {
      {Group::Inherited, false, false},
      {Group::OwnGroup, true, false},
      {Group::OwnSession, true, true},
  };
  for (const auto& c : cases) {
    sys::ProcessStart start = shell("exec sleep 100000");
    start.group = c.group;
    const sys::StartedProcess child = sys::startProcess(start);
    ASSERT_GT(child.pid, 0) << child.error;
    EXPECT_EQ(getpgid(child.pid) == child.pid, c.leadsGroup) << static_cast<int>(c.group);
    EXPECT_EQ(getpgid(child.pid) == getpgrp(), !c.leadsGroup) << static_cast<int>(c.group);
    EXPECT_EQ(getsid(child.pid) == child.pid, c.leadsSession) << static_cast<int>(c.group);
    endChild(child.pid);
  }
}

TEST(ProcessStart, TheChildStartsWithDefaultSignalsAndNoneBlocked) {
  struct sigaction ignore {
  }, oldInt{}, oldPipe{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGPIPE, &ignore, &oldPipe);
  sigset_t blocked, before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  sigprocmask(SIG_BLOCK, &blocked, &before);

  Pipe out;
  sys::ProcessStart start = shell("exec grep -E '^Sig(Blk|Ign)' /proc/self/status");
  start.stdoutFd = out.fds[1];
  const sys::StartedProcess child = sys::startProcess(start);

  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGPIPE, &oldPipe, nullptr);
  ASSERT_GT(child.pid, 0) << child.error;
  out.closeWrite();
  // The signals between 31 and SIGRTMIN are the C library's own, which its
  // spawn may leave ignored; a program never sees them.
  std::uint64_t libraryOwn = 0;
  for (int sig = 32; sig < SIGRTMIN; ++sig) libraryOwn |= std::uint64_t{1} << (sig - 1);
  std::istringstream shown(readAll(out.fds[0]));
  std::string name;
  std::string mask;
  int lines = 0;
  while (shown >> name >> mask) {
    ++lines;
    EXPECT_EQ(std::stoull(mask, nullptr, 16) & ~libraryOwn, 0u) << name << " " << mask;
  }
  EXPECT_EQ(lines, 2);
  int status = 0;
  waitpid(child.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ProcessStart, DescriptorsKeptOpenAndStandardOnesMoved) {
  Pipe named, out;
  const std::string fd = std::to_string(named.fds[1]);
  // Close-on-exec here: only a descriptor kept open reaches the child.
  for (const bool kept : {false, true}) {
    sys::ProcessStart start = shell("echo named >&" + fd + " 2>/dev/null; echo out");
    if (kept) start.keepOpen = {named.fds[1]};
    start.stdoutFd = out.fds[1];
    const sys::StartedProcess child = sys::startProcess(start);
    ASSERT_GT(child.pid, 0) << child.error;
    int status = 0;
    waitpid(child.pid, &status, 0);
  }
  named.closeWrite();
  out.closeWrite();
  EXPECT_EQ(readAll(named.fds[0]), "named\n");
  EXPECT_EQ(readAll(out.fds[0]), "out\nout\n");
}

TEST(ProcessStart, OtherDescriptorsClosedOnlyWhenAsked) {
  // Open across an exec here, as a descriptor another part of a program
  // left without close-on-exec.
  int leaky[2];
  ASSERT_EQ(pipe(leaky), 0);
  Pipe out;
  const std::string fd = std::to_string(leaky[1]);
  for (const bool closeOthers : {false, true}) {
    sys::ProcessStart start = shell("{ echo leaked >&" + fd + "; } 2>/dev/null; echo out");
    start.stdoutFd = out.fds[1];
    start.closeOthers = closeOthers;
    const sys::StartedProcess child = sys::startProcess(start);
    ASSERT_GT(child.pid, 0) << child.error;
    int status = 0;
    waitpid(child.pid, &status, 0);
  }
  close(leaky[1]);
  out.closeWrite();
  EXPECT_EQ(readAll(leaky[0]), "leaked\n");
  EXPECT_EQ(readAll(out.fds[0]), "out\nout\n");
  close(leaky[0]);
  // The first descriptor above standard error goes too.
  Pipe low;
  const auto lowest = grilli::test::runInChild([&] {
    if (dup2(low.fds[1], 3) != 3) return 2;
    sys::ProcessStart start = shell("{ echo leaked >&3; } 2>/dev/null");
    start.closeOthers = true;
    const sys::StartedProcess child = sys::startProcess(start);
    int status = 0;
    return child.pid > 0 && waitpid(child.pid, &status, 0) == child.pid ? 0 : 3;
  });
  EXPECT_EQ(lowest, grilli::test::exitedWith(0));
  low.closeWrite();
  EXPECT_EQ(readAll(low.fds[0]), "");
  // A descriptor cannot be both kept and closed.
  sys::ProcessStart both = shell("true");
  both.closeOthers = true;
  both.keepOpen = {out.fds[0]};
  const sys::StartedProcess refused = sys::startProcess(both);
  EXPECT_EQ(refused.pid, -1);
  EXPECT_EQ(refused.error, EINVAL);
}

// A program started with its standard descriptors closed opens /dev/null
// there before anything else can take their numbers; those open stay.
TEST(StandardDescriptors, TheClosedOnesBecomeNullAndTheOpenOnesStay) {
  Pipe out;
  const auto end = grilli::test::runInChild([&] {
    if (dup2(out.fds[1], 1) != 1) return 2;
    close(0);
    close(2);
    sys::openStandardDescriptors();
    char in[64] = {}, err[64] = {};
    if (readlink("/proc/self/fd/0", in, sizeof in - 1) < 0) return 3;
    if (readlink("/proc/self/fd/2", err, sizeof err - 1) < 0) return 4;
    if (std::string(in) != "/dev/null" || std::string(err) != "/dev/null") return 5;
    return write(1, "out", 3) == 3 ? 0 : 6;
  });
  EXPECT_EQ(end, grilli::test::exitedWith(0));
  out.closeWrite();
  EXPECT_EQ(readAll(out.fds[0]), "out");
}

TEST(ProcessStart, ATerminalBecomesTheChildsControllingTerminal) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string path = ttyname(slave);
  close(slave);
  // Asked to stay in this session, the child leads one of its own all the
  // same: only a session's leader can take a terminal.
  sys::ProcessStart start = shell(
      ": </dev/tty && test -t 0 && test -t 1 && test -t 2 && "
      "echo ready; exec sleep 100000");
  start.group = sys::ProcessStart::Group::Inherited;
  start.terminal = path;
  const sys::StartedProcess child = sys::startProcess(start);
  ASSERT_GT(child.pid, 0) << child.error;
  std::string shown;
  for (int i = 0; i < 100 && shown.find("ready") == std::string::npos; ++i) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_NE(shown.find("ready"), std::string::npos) << shown;
  EXPECT_EQ(getsid(child.pid), child.pid);
  EXPECT_EQ(tcgetsid(master), child.pid);
  endChild(child.pid);
  close(master);
}

// A child does not outlive the program that started it, also one killed
// outright: it gets the hang-up at once.
TEST(ProcessStart, TheChildGetsAHangUpWhenItsStarterEnds) {
  Pipe ids;
  const auto starter = grilli::test::runInChild([&] {
    const sys::StartedProcess child = sys::startProcess(shell("exec sleep 30"));
    const std::string id = std::to_string(child.pid) + "\n";
    if (child.pid <= 0 || write(ids.fds[1], id.data(), id.size()) < 0) return 2;
    raise(SIGKILL);
    return 3;
  });
  EXPECT_EQ(starter, grilli::test::killedBy(SIGKILL));
  ids.closeWrite();
  const pid_t child = static_cast<pid_t>(std::atoi(readAll(ids.fds[0]).c_str()));
  ASSERT_GT(child, 0);
  grilli::test::ProcessReaper reaper;
  reaper.process(child);
  EXPECT_TRUE(grilli::test::processEnds(child, 2)) << "the child outlived its starter";
}

TEST(ProcessStart, AFileThatCannotRunIsAnErrorAndNoChild) {
  const struct {
    const char* program;
    int error;
  } cases[] = {
      {"/nonexistent/program", ENOENT},
      {"/etc/passwd", EACCES},
      {"/", EACCES},
  };
  for (const auto& c : cases) {
    sys::ProcessStart start;
    start.program = c.program;
    const sys::StartedProcess child = sys::startProcess(start);
    EXPECT_EQ(child.pid, -1) << c.program;
    EXPECT_EQ(child.error, c.error) << c.program;
  }
  // Nothing was left to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
