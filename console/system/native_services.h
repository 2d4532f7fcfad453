// The machine's devices as every native platform has them, in one place:
// the signal guard, the Break (a key the platform read, or SIGINT), the keys
// that wait for the next look at the keyboard or for the next program, the
// wall clock, the printer through the print queue, the shell with the program's
// own directory first on PATH, and exec with what goes before and after it.
// A platform holds one and keeps only what differs: how a wait for a child
// treats its keys, and what it lets go of around an exec.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/system/child_process.h"
#include "console/system/print_queue.h"
#include "console/system/signal_guard.h"

namespace sys {

class NativeServices {
 public:
  // What a wait for a child asks while this program holds the display (the
  // printer's lp, the last print job before an exec).
  using ChildWait = std::function<WaitHooks()>;

  // Installs the signal guard for as long as it lives. The keys that the
  // program this one replaced left wait for the first collect.
  explicit NativeServices(ChildWait childWait);
  NativeServices(const NativeServices&) = delete;
  NativeServices& operator=(const NativeServices&) = delete;

  // The program's one signal guard, for the platform's display and waits.
  SignalGuard& signals() { return guard_; }

  // ---- the Break ----
  // A Break key that the platform read.
  void noteBreak() { breakPending_ = true; }
  // Whether a Break waits (a key or SIGINT), leaving it there.
  bool breakWaiting() const;
  // True once for each Break since the previous call.
  bool takeBreak();

  // ---- the keys that wait ----
  // Keys for the next collect, before any the platform reads then: those
  // read while a child was waited for, those a command's programs left.
  std::vector<console::Key>& waitingKeys() { return waiting_; }
  // Moves the waiting keys to `keys`; false when there were none.
  bool takeWaitingKeys(std::vector<console::Key>& keys);
  // What the program left in the keyboard buffer, for the program that
  // started it.
  void leaveKeys(const std::vector<console::Key>& keys) { left_ = keys; }

  // ---- the clock ----
  // The wall clock as the system's gettimeofday gives it (which a test can
  // stand still); the steady clock is the platform's default.
  static double secondsSinceMidnight();

  // ---- the printer ----
  console::PrinterStatus printerWrite(std::string_view bytes);
  console::PrinterStatus printerFinish();
  // Hands over what was printed, if anything: the program is over.
  void finishPrinting();

  // The end of the program: what was printed handed over, the keys it left
  // and those still waiting handed back to the program that started it.
  void endProgram();

  // ---- other programs ----
  // Runs the command line through the shell, waiting as `hooks` allow; the
  // keys its programs left wait for the next collect.
  console::ShellStatus runShell(std::string_view commandLine, const WaitHooks& hooks);
  static console::ExecStatus checkProgram(std::string_view file);

  // What the platform does around an exec: `release` lets its devices go
  // just before it, `reclaim` takes them back after an exec that failed.
  struct ExecSteps {
    std::function<void()> release;
    std::function<void()> reclaim;
  };
  // Replaces the process with `file` once the file can start: what was
  // printed goes first, the keys left and those waiting go to the new
  // program (not to this one's starter), which gets the usual signal
  // dispositions. Returns only on failure, with the keys waiting again.
  console::ExecStatus execProgram(std::string_view file, const ExecSteps& steps = {});

 private:
  SignalGuard guard_;
  PrintQueue printer_;
  std::string ownDir_;
  ChildWait childWait_;
  bool breakPending_ = false;
  std::vector<console::Key> waiting_;
  std::vector<console::Key> left_;
};

}  // namespace sys
