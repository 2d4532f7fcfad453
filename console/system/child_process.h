// Starting another program as a child and waiting for it, with the wait
// open to a Break and to a time limit, and the child ended with this program.
#pragma once

#include <functional>

#include "console/system/process_start.h"

namespace sys {

// How a wait for a child can end early. The child is ended (and everything
// in its group) before the wait returns.
struct WaitHooks {
  // A descriptor whose input wakes the wait at once (the platform's keys);
  // -1 when there is none.
  int wakeFd = -1;
  // Asked whenever the wait wakes: on input at `wakeFd`, on a signal and at
  // least every kWaitSliceMs. True stops the wait as a Break.
  std::function<bool()> breakRequested;
  // The longest wait; 0 waits as long as the child runs.
  double timeLimitSeconds = 0;
};

inline constexpr int kWaitSliceMs = 100;

enum class ChildEnd {
  Finished,     // it ended by itself; see waitStatus
  Interrupted,  // a Break stopped the wait
  TimedOut,     // the time limit ran out
};

struct ChildResult {
  int startError = 0;  // errno of a start that failed, 0 when the child ran
  int waitStatus = 0;  // as waitpid gives it
  ChildEnd end = ChildEnd::Finished;
};

// Starts the child and waits for it. A child in a group or session of its
// own is ended with everything it started, and when it ends by itself what
// it left running in its group is ended then. In a session of its own the
// terminal's signals (Ctrl+C, Ctrl+Z, a new size, a hang-up) come to this
// program alone, which acts on them for the child: a Break ends the wait, a
// stop and a continue and a new size are passed on. The child can still read
// and write the terminal on the descriptors it inherits, though it is not its
// controlling terminal.
ChildResult runChild(const ProcessStart& launch, const WaitHooks& hooks = {});

}  // namespace sys
