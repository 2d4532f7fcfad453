// Escape sequences that reach the program in pieces. A terminal writes a
// key's sequence whole, but its answer to the start-up queries may come late
// and cut across reads (over a slow link, or from a terminal that answers a
// byte at a time). The joiner holds back a sequence that a read cut off at
// its end until the rest comes, so that the key translator sees it whole and
// none of it becomes keys.
#pragma once

#include <optional>
#include <vector>

#include "console/terminal/key_translator.h"

namespace terminal {

// How long an unfinished sequence waits for its next byte. An Esc alone (or
// Esc with the first byte of a key's sequence) waits briefly, as terminals
// do, because it is most likely the Esc key; one that has gone further (the
// parameters of a control sequence, a string) is an answer on its way, which
// a terminal may send with pauses between its pieces. While the answer to
// the start-up query is still to come, an Esc alone may be its first piece,
// and waits as long as the answer's pieces do.
inline constexpr double kEscapeWaitSeconds = 0.15;
inline constexpr double kAnswerWaitSeconds = 1.0;

class SequenceJoiner {
 public:
  // What is held, once its wait is over at `now` (seconds on any steady
  // clock): an Esc alone (or with the O after it) as it came, to be
  // translated on its own, so that it is the Esc key; the start of a control
  // sequence or a string is dropped, since no key is made of it. Nothing
  // while the wait goes on.
  std::vector<RawInput> expire(double now);

  // The inputs of one read at `now`, after what was held back from earlier
  // reads; an unfinished sequence at the end is held back in turn. `expire`
  // comes first: what is held past its wait belongs to no later read and is
  // dropped here.
  std::vector<RawInput> join(const std::vector<RawInput>& inputs, double now);

  // When the held inputs' wait ends, or nothing when none are held.
  std::optional<double> deadline() const;

  // The terminal was asked at start-up and its answer has not come in full:
  // until the answer's last part (the device attributes) comes, an Esc
  // alone waits as long as an answer's piece.
  void awaitAnswer() { awaitingAnswer_ = true; }
  bool awaitingAnswer() const { return awaitingAnswer_; }

 private:
  std::vector<RawInput> held_;
  bool awaitingAnswer_ = false;
  double lastInput_ = 0;
};

}  // namespace terminal
