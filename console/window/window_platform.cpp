#include "console/window/window_platform.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/system/clock.h"
#include "console/window/protocol.h"

namespace window {

namespace {

bool isSeqPacketSocket(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
  int type = 0;
  socklen_t length = sizeof type;
  return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_SEQPACKET;
}

}  // namespace

int windowFdFromEnvironment() {
  const char* value = std::getenv(kFdVariable);
  if (!value) return -1;
  int fd = -1;
  const char* end = value + std::strlen(value);
  const auto [at, ec] = std::from_chars(value, end, fd);
  if (ec != std::errc{} || at != end || fd < 0) return -1;
  return fd;
}

WindowPlatform::WindowPlatform(int fd) : services_([this] { return childWait(); }), channel_(fd) {
  if (!isSeqPacketSocket(fd)) {
    throw std::runtime_error(std::string(kFdVariable) + " ei nimeä ikkunan yhteyttä");
  }
}

WindowPlatform::~WindowPlatform() = default;

sys::WaitHooks WindowPlatform::childWait() {
  // The keys are the child's while it runs, so only an interrupt signal
  // stops the wait.
  sys::WaitHooks hooks;
  hooks.breakRequested = [this] { return services_.signals().interruptPending(); };
  return hooks;
}

void WindowPlatform::close() { services_.endProgram(); }

void WindowPlatform::leaveKeys(const std::vector<console::Key>& keys) { services_.leaveKeys(keys); }

void WindowPlatform::send(const std::vector<std::uint8_t>& message) {
  // The host has gone: the window was closed.
  if (channel_.send(message) == Channel::Send::Closed) sys::endAsHangUp();
}

void WindowPlatform::present(const console::Screen& screen) {
  // Programs present at every poll of a key loop.
  if (sent_ && console::sameVisibleScreen(*sent_, screen)) return;
  send(encodeFrame(screen));
  if (!sent_) sent_ = std::make_unique<console::Screen>();
  *sent_ = screen;
}

void WindowPlatform::take(const HostMessage& message, std::vector<console::Key>& keys) {
  if (const auto* key = std::get_if<KeyMessage>(&message)) {
    keys.push_back(key->key);
  } else if (std::holds_alternative<BreakMessage>(message)) {
    services_.noteBreak();
  } else {
    sys::endAsHangUp();
  }
}

void WindowPlatform::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  if (services_.takeWaitingKeys(keys)) return;
  const std::size_t before = keys.size();
  const double deadline = monotonicSeconds() + maxSeconds;
  for (;;) {
    services_.signals().drainWake();
    if (services_.breakWaiting()) return;
    // Once a key is there, only what has already arrived is taken with it.
    const int waitMs = keys.size() > before ? 0 : sys::pollTimeoutMs(deadline - monotonicSeconds());
    if (waitMs != 0) {
      // The guard's wake descriptor ends the wait for a SIGINT, even one
      // that came before the poll began.
      pollfd p[2] = {{channel_.fd(), POLLIN, 0}, {services_.signals().wakeDescriptor(), POLLIN, 0}};
      const int r = poll(p, 2, waitMs);
      if (r == 0) return;
      if (r < 0 && errno != EINTR) sys::endAsHangUp();
      if (r < 0 || p[0].revents == 0) continue;  // a signal: see above what it was
    }
    const Channel::Receive got = channel_.receive(0, maxMessageBytes(), packet_);
    if (got == Channel::Receive::Timeout) return;
    if (got == Channel::Receive::Closed) sys::endAsHangUp();
    const auto message =
        got == Channel::Receive::Message ? decodeHostMessage(packet_) : std::nullopt;
    if (!message) {
      // Nothing else speaks on this connection: a host that sends this is
      // broken, and the program ends as if the window had gone.
      std::fprintf(stderr, "%s: ikkunan viesti ei kelpaa, yhteys katkaistu\n",
                   program_invocation_short_name);
      sys::endAsHangUp();
    }
    take(*message, keys);
  }
}

bool WindowPlatform::takeBreak() { return services_.takeBreak(); }

double WindowPlatform::secondsSinceMidnight() { return services_.secondsSinceMidnight(); }

void WindowPlatform::playTone(int hertz, double seconds) {
  const double us = std::clamp(seconds * 1e6, 0.0, 4294967295.0);
  send(encodeTone({std::max(hertz, 0), static_cast<std::uint32_t>(us)}));
}

void WindowPlatform::bell() { send(encodeBell()); }

console::PrinterStatus WindowPlatform::printerWrite(std::string_view bytes) {
  return services_.printerWrite(bytes);
}

console::PrinterStatus WindowPlatform::printerFinish() { return services_.printerFinish(); }

console::ShellStatus WindowPlatform::runShell(std::string_view commandLine) {
  const console::ShellStatus status = services_.runShell(commandLine, childWait());
  // The command drew in the window: the next frame is sent whole again.
  sent_.reset();
  return status;
}

console::ExecStatus WindowPlatform::checkProgram(std::string_view file) {
  return services_.checkProgram(file);
}

console::ExecStatus WindowPlatform::execProgram(std::string_view file) {
  // The connection stays open across the exec for the program that follows.
  return services_.execProgram(file);
}

}  // namespace window
