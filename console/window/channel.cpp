#include "console/window/channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace window {

namespace {
// Room in the kernel for a few whole frames, so a burst of screen changes
// does not make the program wait on the host.
constexpr int kSocketBufferBytes = 1 << 20;
}  // namespace

std::pair<int, int> makeSocketPair() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
    throw std::system_error(errno, std::generic_category(), "socketpair");
  }
  for (int fd : fds) {
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
  }
  return {fds[0], fds[1]};
}

Channel::Channel(int fd) : fd_(fd) {}

Channel::~Channel() {
  if (fd_ >= 0) close(fd_);
}

Channel::Send Channel::send(std::span<const std::uint8_t> message) {
  for (;;) {
    const ssize_t n = ::send(fd_, message.data(), message.size(), MSG_NOSIGNAL);
    if (n >= 0) return Send::Sent;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, -1);
      continue;
    }
    return Send::Closed;
  }
}

Channel::Send Channel::trySend(std::span<const std::uint8_t> message) {
  for (;;) {
    if (::send(fd_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0) {
      return Send::Sent;
    }
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? Send::Full : Send::Closed;
  }
}

Channel::Receive Channel::receive(int timeoutMs, std::size_t maxBytes,
                                  std::vector<std::uint8_t>& message, std::size_t* packetBytes) {
  if (packetBytes) *packetBytes = 0;
  pollfd p{fd_, POLLIN, 0};
  for (;;) {
    const int ready = poll(&p, 1, timeoutMs);
    if (ready > 0) break;
    if (ready == 0) return Receive::Timeout;
    if (errno != EINTR) return Receive::Closed;
  }
  // One byte more than allowed tells a packet that is too long; MSG_TRUNC
  // has the kernel say how long it was.
  message.resize(maxBytes + 1);
  for (;;) {
    const ssize_t n = recv(fd_, message.data(), message.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (n > 0) {
      if (packetBytes) *packetBytes = static_cast<std::size_t>(n);
      if (static_cast<std::size_t>(n) > maxBytes) {
        message.clear();
        return Receive::TooLong;
      }
      message.resize(static_cast<std::size_t>(n));
      return Receive::Message;
    }
    if (n == 0) {
      // The end of the connection and an empty packet read the same; poll
      // tells them apart, and an empty packet is a message no decoder takes.
      message.clear();
      return (p.revents & POLLHUP) != 0 ? Receive::Closed : Receive::Message;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Another reader of the same end took it first.
      message.clear();
      return Receive::Timeout;
    }
    message.clear();
    return Receive::Closed;
  }
}

void Channel::shutdown() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

}  // namespace window
