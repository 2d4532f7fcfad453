#include "console/system/native_platform.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "console/system/clock.h"

namespace sys {

namespace {

// What poll says of a display that has gone: its other end closed (a
// terminal gives no hang-up signal to a program outside its session).
constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;

}  // namespace

NativePlatform::NativePlatform() : services_([this] { return heldWait(); }) {}

WaitHooks NativePlatform::interruptOnly() {
  WaitHooks hooks;
  hooks.breakRequested = [this] { return signals().interruptPending(); };
  return hooks;
}

bool NativePlatform::inputWaiting(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if (p.revents & kGone) endAsHangUp();
  return (p.revents & POLLIN) != 0;
}

void NativePlatform::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  if (!readsKeys()) return;
  if (services_.takeWaitingKeys(keys)) return;
  const std::size_t before = keys.size();
  const double deadline = monotonicSeconds() + maxSeconds;
  for (;;) {
    // The wake pipe is emptied before the flags are looked at: a signal
    // after the look still finds a byte in it, and the poll ends at once.
    signals().drainWake();
    followSignals();
    if (services_.breakWaiting()) return;
    const double until = std::min(deadline, nextLook().value_or(deadline));
    pollfd p[2] = {{keyDescriptor(), POLLIN, 0}, {signals().wakeDescriptor(), POLLIN, 0}};
    const int r = poll(p, 2, pollTimeoutMs(until - monotonicSeconds()));
    if (r < 0) {
      if (errno == EINTR) continue;  // a signal: the flags tell which
      // A wait that cannot be made would make every wait around it spin.
      endAsHangUp();
    }
    if (p[0].revents & kGone) endAsHangUp();
    const bool timeUp = r == 0;
    if (timeUp || (p[0].revents & POLLIN)) takeArrivedKeys(keys);
    if (services_.breakWaiting() || keys.size() > before) return;
    if (timeUp && monotonicSeconds() >= deadline) return;
  }
}

console::ShellStatus NativePlatform::runShell(std::string_view commandLine) {
  lendToCommand();
  const console::ShellStatus status = services_.runShell(commandLine, commandWait());
  takeBackFromCommand();
  return status;
}

}  // namespace sys
