// What every native front end shares, written once: the native services
// (the signal guard, the Break, the keys that wait, the wall clock, the
// printer, the shell and exec) forwarded as the platform's devices, and the
// one wait for keys. A front end derived from it writes its screen, its
// keys as they come on its one descriptor, its speaker, and what it lends
// to another program and takes back.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/system/child_process.h"
#include "console/system/native_services.h"

namespace sys {

class NativePlatform : public console::Platform {
 public:
  NativePlatform(const NativePlatform&) = delete;
  NativePlatform& operator=(const NativePlatform&) = delete;

  // The one wait: keys that wait go first; otherwise it sleeps in poll on
  // the front end's descriptor and the signal guard's wake pipe until keys,
  // a Break or the time limit. The display gone, or a wait that cannot be
  // made, ends the program as a hang-up.
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) final;

  void leaveKeys(const std::vector<console::Key>& keys) final { services_.leaveKeys(keys); }
  bool takeBreak() final { return services_.takeBreak(); }
  double secondsSinceMidnight() final { return NativeServices::secondsSinceMidnight(); }
  console::PrinterStatus printerWrite(std::string_view bytes) final {
    return services_.printerWrite(bytes);
  }
  console::PrinterStatus printerFinish() final { return services_.printerFinish(); }
  // A command line through the shell, with the display lent to it.
  console::ShellStatus runShell(std::string_view commandLine) final;
  console::ExecStatus checkProgram(std::string_view file) final {
    return NativeServices::checkProgram(file);
  }
  console::ExecStatus execProgram(std::string_view file) final {
    return services_.execProgram(file, execSteps());
  }

 protected:
  NativePlatform();
  ~NativePlatform() override = default;

  NativeServices& services() { return services_; }
  SignalGuard& signals() { return services_.signals(); }

  // ---- the keys ----
  // The descriptor the front end's keys come on.
  virtual int keyDescriptor() const = 0;
  // Takes what has come on it, without waiting: keys into `keys`, a Break
  // noted in the services. Also called when the wait's time is up, for what
  // the front end held back until then (see `nextLook`).
  virtual void takeArrivedKeys(std::vector<console::Key>& keys) = 0;
  // Whether keys are read at all now (not while another program has the
  // display).
  virtual bool readsKeys() const { return true; }
  // Looks at what the signals noted since the last look (a new size, a
  // continue after a stop): the wait asks before every sleep.
  virtual void followSignals() {}
  // When the front end wants to look again though nothing has come (a
  // sequence cut off, whose rest may never come).
  virtual std::optional<double> nextLook() const { return std::nullopt; }

  // ---- another program ----
  // What a wait for a child asks while this program holds the display (the
  // printer's lp, the last print job before an exec); by default only
  // SIGINT stops it.
  virtual WaitHooks heldWait() { return interruptOnly(); }
  // The display lent to a command and taken back after it, and what the
  // wait for the command asks meanwhile.
  virtual void lendToCommand() {}
  virtual WaitHooks commandWait() { return interruptOnly(); }
  virtual void takeBackFromCommand() {}
  // What goes before and after an exec.
  virtual NativeServices::ExecSteps execSteps() { return {}; }

  // A wait that only SIGINT stops.
  WaitHooks interruptOnly();
  // Whether input waits on `fd` now, without waiting for it; a display that
  // has gone ends the program as a hang-up.
  static bool inputWaiting(int fd);

 private:
  NativeServices services_;
};

}  // namespace sys
