/*
 * Listens on a loopback socket and collects what one sender writes until it closes. Connections
 * queue in the kernel until `nextJob` accepts one, so a sender can connect before the test asks
 * for the job.
 */
#include "tests/e2e/loopback_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because a negative timeout would make poll wait forever.
int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Also true at end of stream, which is how the read loop gets to see the close.
bool readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

}  // namespace

LoopbackPrinter::LoopbackPrinter() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // the kernel picks a free one
  socklen_t len = sizeof addr;
  // getsockname must follow bind: only then does `addr` hold the port the kernel chose.
  if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 4) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd_);
    throw std::runtime_error("no loopback port to listen on");
  }
  port_ = ntohs(addr.sin_port);
}

LoopbackPrinter::~LoopbackPrinter() { close(fd_); }

bool LoopbackPrinter::jobWaiting() const { return readable(fd_, 0); }

std::optional<std::string> LoopbackPrinter::nextJob(double timeoutSeconds) const {
  // One deadline covers the connection and the data: with 20 seconds, a sender that connects after
  // 15 has 5 left to finish.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeoutSeconds));
  if (!readable(fd_, msLeft(deadline))) return std::nullopt;
  const int conn = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn < 0) return std::nullopt;
  std::string job;
  char buffer[4096];
  bool ended = false;
  while (!ended && readable(conn, msLeft(deadline))) {
    const ssize_t n = read(conn, buffer, sizeof buffer);
    if (n <= 0) {
      ended = true;
    } else {
      job.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(conn);
  // Bytes of an unfinished job are dropped, so a caller never gets a job cut short by the
  // deadline.
  if (!ended) return std::nullopt;
  return job;
}

}  // namespace e2e
