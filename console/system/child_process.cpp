#include "console/system/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "console/system/signal_guard.h"

extern char** environ;

namespace sys {

namespace {

// How long an ended child gets to go by itself before it is killed.
constexpr double kGraceSeconds = 1.0;

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Moves `fd` to `target` in the child, where only async-signal-safe calls
// are allowed.
void moveFd(int fd, int target) {
  if (fd >= 0 && fd != target) dup2(fd, target);
}

double nowSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A descriptor that becomes readable when the child ends, or -1 (then the
// wait looks every slice).
int childEndFd(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  return fd >= 0 ? static_cast<int>(fd) : -1;
#else
  (void)pid;
  return -1;
#endif
}

// Whether the child has ended; reaps it into `status`.
bool reaped(pid_t pid, int& status) {
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno == EINTR) continue;
    return r < 0;  // no such child any more: nothing to wait for
  }
}

// Waits for the child's end until `deadline` (monotonic seconds).
bool waitUntil(pid_t pid, int endFd, double deadline, int& status) {
  while (!reaped(pid, status)) {
    const double left = deadline - nowSeconds();
    if (left <= 0) return false;
    const int ms = std::min(kWaitSliceMs, static_cast<int>(std::ceil(left * 1000.0)));
    if (endFd >= 0) {
      pollfd p{endFd, POLLIN, 0};
      poll(&p, 1, ms);
    } else {
      const timespec slice{0, static_cast<long>(ms) * 1000000L};
      nanosleep(&slice, nullptr);
    }
  }
  return true;
}

// Ends the child (with its group when it has one of its own): a polite
// SIGTERM first, SIGKILL after the grace time.
void endChild(pid_t pid, bool group, int endFd, int& status) {
  const pid_t target = group ? -pid : pid;
  kill(target, SIGTERM);
  if (!waitUntil(pid, endFd, nowSeconds() + kGraceSeconds, status)) {
    kill(target, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Whatever the child left in its group goes with it.
  if (group) kill(target, SIGKILL);
}

// Waits for the child as the hooks allow.
ChildEnd waitForChild(pid_t pid, bool group, const WaitHooks& hooks, int& status) {
  const int endFd = childEndFd(pid);
  const double limit = hooks.timeLimitSeconds > 0 ? nowSeconds() + hooks.timeLimitSeconds : 0;
  ChildEnd end = ChildEnd::Finished;
  while (!reaped(pid, status)) {
    bool stop = false;
    try {
      stop = hooks.breakRequested && hooks.breakRequested();
    } catch (...) {
      // Whatever the hook ran into, no child is left running behind it.
      endChild(pid, group, endFd, status);
      if (endFd >= 0) close(endFd);
      throw;
    }
    if (stop) {
      end = ChildEnd::Interrupted;
      break;
    }
    int ms = kWaitSliceMs;
    if (limit > 0) {
      const double left = limit - nowSeconds();
      if (left <= 0) {
        end = ChildEnd::TimedOut;
        break;
      }
      ms = std::min(ms, static_cast<int>(std::ceil(left * 1000.0)));
    }
    pollfd fds[2] = {{endFd, POLLIN, 0}, {hooks.wakeFd, POLLIN, 0}};
    poll(fds, 2, ms);  // a negative descriptor is left out; EINTR wakes us for the hooks
  }
  if (end != ChildEnd::Finished) endChild(pid, group, endFd, status);
  if (endFd >= 0) close(endFd);
  return end;
}

}  // namespace

std::vector<std::string> environmentWithPath(const std::string& path) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, "PATH=", 5) != 0) env.emplace_back(*e);
  }
  env.push_back("PATH=" + path);
  return env;
}

ChildResult runChild(const ChildLaunch& launch, const WaitHooks& hooks) {
  // Everything the child needs is made before the fork: the audio thread
  // may hold the allocator's lock at that moment.
  std::vector<std::string> args = launch.args;
  std::vector<std::string> env = launch.env;
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {errno, 0, ChildEnd::Finished};

  const pid_t pid = fork();
  if (pid == 0) {
    if (launch.ownSession) setsid();
    resetSignalsInChild();
    moveFd(launch.stdinFd, 0);
    moveFd(launch.stdoutFd, 1);
    moveFd(launch.stderrFd, 2);
    for (const int fd : launch.inheritFds) fcntl(fd, F_SETFD, 0);
    execve(launch.program.c_str(), argv.data(), envp.data());
    const int err = errno;
    [[maybe_unused]] const ssize_t w = write(report[1], &err, sizeof err);
    _exit(127);
  }

  ChildResult result;
  if (pid < 0) {
    result.startError = errno;
  } else {
    trackChild(pid, launch.ownSession);
    close(report[1]);
    report[1] = -1;
    int err = 0;
    ssize_t n;
    do {
      n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof err)) {
      result.startError = err;
      while (waitpid(pid, &result.waitStatus, 0) < 0 && errno == EINTR) {
      }
    } else {
      // The exec has happened (the report pipe closed), and with it the
      // child's new session: its group can be ended as a whole from here on.
      try {
        result.end = waitForChild(pid, launch.ownSession, hooks, result.waitStatus);
      } catch (...) {
        untrackChild();
        close(report[0]);
        throw;
      }
    }
    untrackChild();
  }
  close(report[0]);
  if (report[1] >= 0) close(report[1]);
  return result;
}

}  // namespace sys
