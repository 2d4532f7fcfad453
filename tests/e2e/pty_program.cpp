/*
 * Runs one program on a pseudo-terminal and plays the terminal's side through the master end.
 * Reads append to one growing output buffer, and a mark in it separates what came before the
 * latest send from what came after, so a search cannot match older text. Nothing reads in the
 * background: output moves only inside the reading and sending calls, and between them it stays in
 * the kernel. The process id is valid until the program is reaped, and then becomes -1.
 */
#include "tests/e2e/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/system/process_start.h"
#include "tests/support/tool_process.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

PtyProgram::PtyProgram(const Options& options) {
  winsize size{options.rows, options.cols, 0, 0};  // no pixel size
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
  const std::string terminal = ttyname(slave);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Without O_NONBLOCK a write larger than the terminal's free space would block, and the time
  // limit in `send` would never be checked.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  sys::ProcessStart launch = grilli::test::toolStart(options.argv);
  launch.env = sys::environmentWith(options.set);
  for (const std::string& name : options.unset) {
    // The "=" keeps the match to the whole name: unsetting "TMUX" leaves "TMUX_PANE=%1" in place.
    const std::string entry = name + "=";
    std::erase_if(launch.env, [&](const std::string& e) { return e.rfind(entry, 0) == 0; });
  }
  launch.terminal = terminal;
  launch.closeOthers = true;
  const sys::StartedProcess child = sys::startProcess(launch);
  close(slave);
  pid_ = child.pid;
  started_ = Clock::now();
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProgram::readSome(int waitMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return true;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
  // A wait that runs out returns true above, so false means end of file or a read error other than
  // EAGAIN.
  return n > 0 || (n < 0 && errno == EAGAIN);
}

double PtyProgram::readUntil(const std::string& text, double timeoutSeconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // Each pass searches again from the mark, so a text split between two reads is still found.
  while (output_.find(text, mark_) == std::string::npos) {
    if (Clock::now() > end || !readSome(50)) return -1;
  }
  return secondsSince(started_);
}

bool PtyProgram::send(const std::string& bytes, double timeoutSeconds) {
  mark_ = output_.size();
  const auto end = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (Clock::now() > end) return false;
    pollfd p{master_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    // Reading comes before writing, since a program stuck on its own output might never take more
    // input.
    if ((p.revents & POLLIN) && !readSome(0)) return false;
    if (p.revents & POLLOUT) {
      const ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    }
  }
  return true;
}

void PtyProgram::resize(unsigned short rows, unsigned short cols) {
  winsize size{rows, cols, 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
}

int PtyProgram::unreadBytes() const {
  int n = 0;
  return ioctl(master_, FIONREAD, &n) == 0 ? n : -1;
}

std::optional<int> PtyProgram::end(double timeoutSeconds) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    int status = 0;
    // Checked before the deadline, so a timeout of 0 still asks once.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The kernel may reuse a reaped id; -1 keeps the destructor from killing a stranger.
      pid_ = -1;
      return status;
    }
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

long PtyProgram::statusField(const char* name) const {
  if (pid_ <= 0) return -1;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream value(line.substr(prefix.size()));
    long kib = -1;
    // From "VmRSS:    5120 kB" this skips the blanks and takes 5120.
    value >> kib;
    return kib;
  }
  return -1;
}

long PtyProgram::residentKiB() const { return statusField("VmRSS"); }
long PtyProgram::peakResidentKiB() const { return statusField("VmHWM"); }

}  // namespace e2e
