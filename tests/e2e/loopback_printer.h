// A network printer on this machine's loopback interface, as a print queue's
// socket backend (AppSocket, "port 9100") reaches one: it takes one
// connection at a time and keeps every byte that comes until the sender
// closes.
#pragma once

#include <optional>
#include <string>

namespace e2e {

class LoopbackPrinter {
 public:
  // Listens on 127.0.0.1 at a free port; throws std::runtime_error when it
  // cannot.
  LoopbackPrinter();
  ~LoopbackPrinter();
  LoopbackPrinter(const LoopbackPrinter&) = delete;
  LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

  int port() const { return port_; }

  // The bytes of the next job: from the connection that comes within
  // `timeoutSeconds` to its end. None when no job came or it did not end
  // in that time.
  std::optional<std::string> nextJob(double timeoutSeconds) const;
  // Whether a job is waiting to be taken now.
  bool jobWaiting() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace e2e
