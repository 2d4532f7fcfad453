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
#include "console/system/keys_back.h"
#include "console/system/own_directory.h"
#include "console/system/programs.h"
#include "console/window/protocol.h"

namespace window {

namespace {

constexpr char kCtrlC = '\x03';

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

WindowPlatform::WindowPlatform(int fd) : channel_(fd), ownDir_(sys::executableDirectory()) {
  if (!isSeqPacketSocket(fd)) {
    throw std::runtime_error(std::string(kFdVariable) + " ei nimeä ikkunan yhteyttä");
  }
}

WindowPlatform::~WindowPlatform() = default;

void WindowPlatform::close() {
  if (printer_.pending()) printer_.finish(childWait());
  left_.insert(left_.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
  sys::handBackKeys(left_);
  left_.clear();
}

void WindowPlatform::leaveKeys(const std::vector<console::Key>& keys) { left_ = keys; }

void WindowPlatform::send(const std::vector<std::uint8_t>& message) {
  // The host has gone: the window was closed.
  if (channel_.send(message) == Channel::Send::Closed) sys::endAsHangUp();
}

void WindowPlatform::present(const console::Screen& screen) {
  lineTyped_ = screen.cursorVisible;
  // Programs present at every poll of a key loop.
  if (sent_ && console::sameVisibleScreen(*sent_, screen)) return;
  send(encodeFrame(screen));
  if (!sent_) sent_ = std::make_unique<console::Screen>();
  *sent_ = screen;
}

void WindowPlatform::take(const HostMessage& message, std::vector<console::Key>& keys) {
  if (const auto* key = std::get_if<KeyMessage>(&message)) {
    // Ctrl+C is the Break while a line is typed and the key code 3 elsewhere.
    if (lineTyped_ && key->key == console::Key(1, kCtrlC)) {
      breakPending_ = true;
    } else {
      keys.push_back(key->key);
    }
  } else if (std::holds_alternative<BreakMessage>(message)) {
    breakPending_ = true;
  } else {
    sys::endAsHangUp();
  }
}

void WindowPlatform::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  if (!waiting_.empty()) {
    for (auto& k : waiting_) keys.push_back(std::move(k));
    waiting_.clear();
    return;
  }
  const std::size_t before = keys.size();
  const double deadline = monotonicSeconds() + maxSeconds;
  for (;;) {
    sys::SignalGuard::drainWake();
    if (breakPending_ || sys::SignalGuard::interruptPending()) return;
    // Once a key is there, only what has already arrived is taken with it.
    const int waitMs = keys.size() > before ? 0 : sys::pollTimeoutMs(deadline - monotonicSeconds());
    if (waitMs != 0) {
      // The guard's wake descriptor ends the wait for a SIGINT, even one
      // that came before the poll began.
      pollfd p[2] = {{channel_.fd(), POLLIN, 0}, {sys::SignalGuard::wakeDescriptor(), POLLIN, 0}};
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

bool WindowPlatform::takeBreak() {
  const bool interrupted = sys::SignalGuard::takeInterrupt();
  const bool pending = breakPending_;
  breakPending_ = false;
  return pending || interrupted;
}

double WindowPlatform::monotonicSeconds() { return sys::monotonicSeconds(); }

double WindowPlatform::secondsSinceMidnight() { return sys::secondsSinceMidnight(); }

void WindowPlatform::playTone(int hertz, double seconds) {
  const double us = std::clamp(seconds * 1e6, 0.0, 4294967295.0);
  send(encodeTone({std::max(hertz, 0), static_cast<std::uint32_t>(us)}));
}

void WindowPlatform::bell() { send(encodeBell()); }

console::PrinterStatus WindowPlatform::printerWrite(std::string_view bytes) {
  return printer_.write(bytes);
}

console::PrinterStatus WindowPlatform::printerFinish() { return printer_.finish(childWait()); }

sys::WaitHooks WindowPlatform::childWait() {
  sys::WaitHooks hooks;
  hooks.breakRequested = [] { return sys::SignalGuard::interruptPending(); };
  return hooks;
}

console::ShellStatus WindowPlatform::runShell(std::string_view commandLine) {
  const sys::ShellRun run = sys::runShellCommand(commandLine, ownDir_, childWait());
  waiting_.insert(waiting_.end(), run.keysLeft.begin(), run.keysLeft.end());
  // The command drew in the window: the next frame is sent whole again.
  sent_.reset();
  return run.status;
}

console::ExecStatus WindowPlatform::checkProgram(std::string_view file) {
  return sys::checkExecutable(file);
}

console::ExecStatus WindowPlatform::execProgram(std::string_view file) {
  const console::ExecStatus check = sys::checkExecutable(file);
  if (check != console::ExecStatus::Ok) return check;
  // What was printed goes to the printer now: this program is over. The
  // connection stays open across the exec for the program that follows.
  if (printer_.pending()) printer_.finish(childWait());
  left_.clear();  // they were this program's, not its starter's
  guard_.suspend();
  const console::ExecStatus status = sys::execInPlace(file);
  guard_.resume();
  return status;
}

}  // namespace window
