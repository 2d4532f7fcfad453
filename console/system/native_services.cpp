/*
 * Carries unread keys, Breaks and printed bytes through a program's reads, its child commands, an
 * exec and its end. Keys sit in two lists, one feeding the next collect and one holding what the
 * program left; an exec and the program's end join them, left keys first. Printing is finished
 * before that join, because the wait for it can add keys.
 */
#include "console/system/native_services.h"

#include <utility>

#include "console/system/clock.h"
#include "console/system/keys_back.h"
#include "console/system/own_directory.h"
#include "console/system/programs.h"

namespace sys {

NativeServices::NativeServices(ChildWait childWait)
    : ownDir_(executableDirectory()), childWait_(std::move(childWait)), waiting_(takeKeysAhead()) {}

bool NativeServices::breakWaiting() const { return breakPending_ || guard_.interruptPending(); }

bool NativeServices::takeBreak() {
  // Both sources are cleared before either is tested, so a Break key and a SIGINT waiting together
  // give one true, not two.
  const bool interrupted = guard_.takeInterrupt();
  const bool pending = breakPending_;
  breakPending_ = false;
  return pending || interrupted;
}

bool NativeServices::takeWaitingKeys(std::vector<console::Key>& keys) {
  if (waiting_.empty()) return false;
  for (auto& k : waiting_) keys.push_back(std::move(k));
  waiting_.clear();
  return true;
}

double NativeServices::secondsSinceMidnight() { return sys::secondsSinceMidnight(); }

console::PrinterStatus NativeServices::printerWrite(std::string_view bytes) {
  return printer_.write(bytes);
}

console::PrinterStatus NativeServices::printerFinish() { return printer_.finish(childWait_()); }

void NativeServices::finishPrinting() {
  if (printer_.pending()) printer_.finish(childWait_());
}

void NativeServices::endProgram() {
  finishPrinting();
  left_.insert(left_.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
  handBackKeys(left_);
  left_.clear();
}

console::ShellStatus NativeServices::runShell(std::string_view commandLine,
                                              const WaitHooks& hooks) {
  const ShellRun run = runShellCommand(commandLine, ownDir_, hooks);
  waiting_.insert(waiting_.end(), run.keysLeft.begin(), run.keysLeft.end());
  return run.status;
}

console::ExecStatus NativeServices::checkProgram(std::string_view file) {
  return checkExecutable(file);
}

console::ExecStatus NativeServices::execProgram(std::string_view file, const ExecSteps& steps) {
  const console::ExecStatus check = checkExecutable(file);
  // A file that fails the check returns here, with the print job, the key lists and the devices
  // untouched.
  if (check != console::ExecStatus::Ok) return check;
  finishPrinting();
  // The keyboard buffer is the machine's: what this program left, and what
  // came while it printed, wait for the next program's first look.
  left_.insert(left_.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
  if (steps.release) steps.release();
  guard_.suspend();
  // The entry is built from left_ without emptying it, so a failed exec can still restore every
  // key, even those beyond the entry's limit.
  const console::ExecStatus status = execInPlace(file, {keysAheadEntry(left_)});
  guard_.resume();
  if (steps.reclaim) steps.reclaim();
  // This program goes on, with the keys in its buffer again.
  waiting_ = std::move(left_);
  // A moved-from vector has no promised content; cleared, it cannot make endProgram hand the same
  // keys back twice.
  left_.clear();
  return status;
}

}  // namespace sys
