/*
 * Starts Xvfb with the write end of a pipe kept open, and reads from the other end the display
 * number the server reports once it is up. The constructor returns only after that, with DISPLAY
 * set, so clients can connect at once. The destructor stops and reaps the server, then unsets
 * DISPLAY.
 */
#include "tests/e2e/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/tool_process.h"

namespace e2e {

namespace {
constexpr int kStartTimeoutMs = 15000;
}  // namespace

XvfbDisplay::XvfbDisplay() {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  try {
    const grilli::test::ChildFd devNull("/dev/null", O_RDWR);
    sys::ProcessStart start =
        grilli::test::toolStart({"Xvfb", "-displayfd", std::to_string(report[1]), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    start.stdinFd = start.stdoutFd = start.stderrFd = devNull.get();
    start.keepOpen = {report[1]};
    pid_ = grilli::test::startTool(start);
  } catch (...) {
    close(report[0]);
    close(report[1]);
    throw;
  }
  // With this copy closed, an Xvfb that dies early ends the read at once instead of after the
  // timeout.
  close(report[1]);
  std::string number;
  pollfd p{report[0], POLLIN, 0};
  while (poll(&p, 1, kStartTimeoutMs) > 0) {
    char c;
    if (read(report[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(report[0]);
  if (number.empty()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
  // A server that does not go at SIGTERM within a few seconds is killed.
  kill(pid_, SIGTERM);
  // Up to 250 waits of 20 ms, 5 seconds in all.
  for (int i = 0; i < 250 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(20000);
  if (waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unsetenv("DISPLAY");
}

}  // namespace e2e
