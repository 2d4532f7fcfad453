/*
 * Sends a query to the terminal and gathers the reply under one overall time limit. Line buffering
 * and echo are off meanwhile, so the reply can be read without an Enter and does not show on the
 * screen. Once the quiet mode is set, every way out of the reading loop leads through the
 * restoring of mode and signal mask.
 */
#include "console/terminal/terminal_query.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console/system/clock.h"
#include "console/system/write_all.h"

namespace terminal {

std::optional<std::string> askTerminal(int inFd, int outFd, std::string_view query,
                                       double timeLimitSeconds,
                                       const std::function<bool(std::string_view)>& complete) {
  termios saved{};
  if (!isatty(inFd) || tcgetattr(inFd, &saved) != 0) return std::nullopt;
  // A signal that ends or stops the program waits until the terminal's
  // mode is back.
  sigset_t held{}, before{};
  sigemptyset(&held);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &before);
  termios quiet = saved;
  // Signals stay on: Ctrl+C during the wait is the Break key as ever.
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With both at zero, read returns at once with whatever is there; the waiting is left to poll,
  // which can keep to the deadline.
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(inFd, TCSANOW, &quiet) != 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return std::nullopt;
  }

  std::string answer;
  if (sys::writeAll(outFd, query)) {
    const double deadline = sys::monotonicSeconds() + timeLimitSeconds;
    while (!complete(answer)) {
      // Worked out anew each round, so pieces of a reply or interrupted waits do not extend the
      // limit: with 0.25 s allowed and 0.1 s gone, poll gets 0.15 s.
      const double left = deadline - sys::monotonicSeconds();
      if (left <= 0) break;
      pollfd p{inFd, POLLIN, 0};
      const int r = poll(&p, 1, sys::pollTimeoutMs(left));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || !(p.revents & POLLIN)) break;
      char buffer[256];
      const ssize_t n = ::read(inFd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  tcsetattr(inFd, TCSANOW, &saved);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // A reply cut off by the time limit is still returned as it stands, so the caller must cope with
  // an incomplete one.
  if (answer.empty()) return std::nullopt;
  return answer;
}

}  // namespace terminal
