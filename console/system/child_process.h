// Starting another program as a child and waiting for it, with the wait
// open to a Break and to a time limit, and the child ended with this program.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sys {

// A child process to start. Unset descriptors are inherited.
struct ChildLaunch {
  std::string program;            // full file name
  std::vector<std::string> args;  // argv, including argv[0]
  std::vector<std::string> env;   // NAME=value entries
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
  // Descriptors of this program that the child inherits where they are.
  std::vector<int> inheritFds;
  // A session and process group of its own. Ending the child then ends
  // everything it started, and the terminal's signals (Ctrl+C, Ctrl+Z, a
  // new size, a hang-up) come to this program alone, which acts on them for
  // the child: a Break ends the wait, a stop and a continue and a new size
  // are passed on. The child can still read and write the terminal on the
  // descriptors it inherits, though it is not its controlling terminal.
  bool ownSession = false;
};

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
  int startError = 0;  // errno of a fork or exec that failed, 0 when the child ran
  int waitStatus = 0;  // as waitpid gives it
  ChildEnd end = ChildEnd::Finished;
};

ChildResult runChild(const ChildLaunch& launch, const WaitHooks& hooks = {});

// The environment of this process with PATH replaced.
std::vector<std::string> environmentWithPath(const std::string& path);

}  // namespace sys
