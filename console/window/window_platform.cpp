#include "console/window/window_platform.h"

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

#include "console/window/protocol.h"
#include "language/catalogue.h"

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

WindowPlatform::WindowPlatform(int fd) : channel_(fd) {
  if (!isSeqPacketSocket(fd)) {
    // xgettext:c-format
    throw std::runtime_error(
        language::format(language::utf8(MSG("%s ei nimeä ikkunan yhteyttä")), {kFdVariable}));
  }
}

WindowPlatform::~WindowPlatform() = default;

void WindowPlatform::close() { services().endProgram(); }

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
    services().noteBreak();
  } else {
    sys::endAsHangUp();
  }
}

void WindowPlatform::takeArrivedKeys(std::vector<console::Key>& keys) {
  // What comes after a Break stays on the connection, for whoever reads it
  // next.
  while (!services().breakWaiting()) {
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

void WindowPlatform::playTone(int hertz, double seconds) {
  const double us = std::clamp(seconds * 1e6, 0.0, 4294967295.0);
  send(encodeTone({std::max(hertz, 0), static_cast<std::uint32_t>(us)}));
}

void WindowPlatform::bell() { send(encodeBell()); }

void WindowPlatform::showResumed() { send(encodeNotice({Notice::GameResumed})); }

}  // namespace window
