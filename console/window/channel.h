// One end of the connection between the window host and its programs: a
// SOCK_SEQPACKET socket, one message a packet.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace window {

// A connected pair: the host keeps the first end, the programs inherit the
// second. Both are close-on-exec; the host clears the flag on the child's end
// only in the child. Throws std::system_error on failure.
std::pair<int, int> makeSocketPair();

class Channel {
 public:
  enum class Receive { Message, Timeout, Closed, TooLong };
  enum class Send { Sent, Full, Closed };

  // Takes over the descriptor and closes it at the end.
  explicit Channel(int fd);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  int fd() const { return fd_; }

  // Sends one message whole, waiting while the peer's queue is full. A peer
  // that has gone away is `Closed` (no SIGPIPE).
  Send send(std::span<const std::uint8_t> message);
  // Sends one message if the peer's queue has room for it now, else `Full`.
  Send trySend(std::span<const std::uint8_t> message);

  // Waits up to `timeoutMs` (negative: without limit, 0: not at all) for one
  // message and puts it in `message`. `Closed` once every other end has been
  // closed; `TooLong` for a packet above `maxBytes` (it is dropped).
  // `packetBytes`, when given, is set to the size of the packet read, the one
  // that was too long included.
  Receive receive(int timeoutMs, std::size_t maxBytes, std::vector<std::uint8_t>& message,
                  std::size_t* packetBytes = nullptr);

  // No more sending or receiving; the peers see the end of the connection.
  void shutdown();

 private:
  int fd_;
};

}  // namespace window
