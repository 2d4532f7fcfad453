#include "console/system/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "console/system/clock.h"
#include "console/system/signal_guard.h"

namespace sys {

namespace {

// How long an ended child gets to go by itself before it is killed.
constexpr double kGraceSeconds = 1.0;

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
    const double left = deadline - monotonicSeconds();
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
  if (!waitUntil(pid, endFd, monotonicSeconds() + kGraceSeconds, status)) {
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
  const double limit = hooks.timeLimitSeconds > 0 ? monotonicSeconds() + hooks.timeLimitSeconds : 0;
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
      const double left = limit - monotonicSeconds();
      if (left <= 0) {
        end = ChildEnd::TimedOut;
        break;
      }
      ms = std::min(ms, static_cast<int>(std::ceil(left * 1000.0)));
    }
    pollfd fds[2] = {{endFd, POLLIN, 0}, {hooks.wakeFd, POLLIN, 0}};
    poll(fds, 2, ms);  // a negative descriptor is left out; EINTR wakes us for the hooks
  }
  if (end != ChildEnd::Finished) {
    endChild(pid, group, endFd, status);
  } else if (group) {
    // What it left running in its group (a command's job in the
    // background) ends with it, as it would at an early end.
    kill(-pid, SIGKILL);
  }
  if (endFd >= 0) close(endFd);
  return end;
}

}  // namespace

ChildResult runChild(const ProcessStart& launch, const WaitHooks& hooks) {
  const bool group = launch.group != ProcessStart::Group::Inherited;
  const StartedProcess started = startProcess(launch);
  ChildResult result;
  if (started.pid < 0) {
    result.startError = started.error;
    return result;
  }
  // The exec has happened, and with it the child's own group: it can be
  // ended as a whole from here on.
  trackChild(started.pid, group);
  try {
    result.end = waitForChild(started.pid, group, hooks, result.waitStatus);
  } catch (...) {
    untrackChild();
    throw;
  }
  untrackChild();
  return result;
}

}  // namespace sys
