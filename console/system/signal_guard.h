// The last line of defence for what the player sees, and the way signals
// reach the program's own loop. While the SignalGuard lives:
// - every signal whose default action ends the program (SIGTERM, SIGHUP,
//   SIGUSR1, SIGPIPE, SIGALRM, a crash ...) first ends the child that runs,
//   then tries once, without waiting on a terminal that reads nothing, to
//   write the restore sequence, puts back the terminal mode saved at
//   start-up (while the display is held), and then ends the program with
//   that signal's default action;
// - SIGTSTP gives the terminal back the same way and stops the child with
//   the program; SIGCONT is noted, so that the platform can take the display
//   again, and passed on to the child;
// - SIGINT is the Break key and SIGWINCH a new size (passed on to the
//   child too), noted for the program's next step.
// A handler has no object to look at, so what the handlers read lives once
// in the process: one guard at a time, and the constructor of a second one
// throws std::logic_error before it touches anything.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace sys {

class SignalGuard {
 public:
  SignalGuard();
  // The program's signal dispositions as they were before the guard.
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // Default dispositions for a moment (around an exec, which must hand the
  // new program the usual ones) and the guard's own again.
  void suspend();
  void resume();

  // Saves the mode of the terminal on standard input as it is now.
  void saveTerminalMode();
  // The bytes written to standard output before the program stops or dies:
  // attributes off, cursor visible, keypad back to normal, the cursor below
  // the emulated screen. At most kMaxRestoreBytes are kept. A handler sees
  // the bytes of one call whole, never a mix of two.
  void setRestoreSequence(std::string_view bytes);
  static constexpr std::size_t kMaxRestoreBytes = 512;
  // Whether the program holds the display (and so must give it back).
  void setHolding(bool holding);

  // A change of the terminal's size (SIGWINCH) since the last call.
  bool takeResize();
  // A SIGINT since the last `takeInterrupt`.
  bool interruptPending() const;
  bool takeInterrupt();
  // A continue after a stop (SIGCONT) since the last call.
  bool takeContinued();

  // Readable once SIGINT, SIGWINCH or SIGCONT has come: a wait without a
  // time limit polls it beside its own descriptor, so that a signal between
  // the look at the flags above and the wait still ends the wait. -1 when
  // no pipe could be made. `drainWake` empties it before the flags are read.
  int wakeDescriptor() const;
  void drainWake();

 private:
  struct Before;
  std::unique_ptr<Before> before_;
};

// The child that runs now, one at a time: it ends when a signal ends this
// program, stops and goes on with it, and gets its new sizes. `ownGroup`:
// the child leads a process group of its own, which is signalled as a whole.
// Without a guard nothing reads it.
void trackChild(pid_t pid, bool ownGroup);
void untrackChild();

// The display has gone (the terminal closed, the window shut): the program
// ends as a hang-up ends it, through the guard (the child ended, the terminal
// given back if any is left), with the exit status of SIGHUP.
[[noreturn]] void endAsHangUp();

}  // namespace sys
