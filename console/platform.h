// The one narrow door between the emulated PC and the real world, in two
// parts: the screen and the keys, which each front end writes, and the other
// devices, whose defaults fit a front end without them. A terminal platform
// shows the screen and reads the keys of the player's terminal; a scripted
// platform stands in for the world in tests and benchmarks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace console {

// A key as the PC keyboard gives it: one character (its code page 437 byte),
// or NUL followed by the scan code for a key without a character.
using Key = std::string;

// Scan codes of the extended keys (the key text is NUL and this byte).
namespace scan {
inline constexpr char kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                      kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53;
inline constexpr char kF1 = 0x3B;  // F1..F10 are 3Bh..44h
}  // namespace scan

inline Key extendedKey(char scanCode) { return Key{'\0', scanCode}; }

// The machine's type-ahead buffer holds this many keys (the PC's held 15); a
// key that comes while it is full is lost, so a platform that holds keys for
// it need hold no more than this.
inline constexpr std::size_t kTypeAheadKeys = 4096;

enum class PrinterStatus { Ok, NotReady, OutOfPaper, WriteFault, OtherFailure };
enum class ShellStatus { Ran, OutOfMemory, CannotStart };
enum class ExecStatus { Ok, NotFound, AccessDenied, TooManyFiles, OtherFailure };

// The screen and the keys: what makes a front end, so every one writes
// them itself.
class ScreenAndKeys {
 public:
  virtual ~ScreenAndKeys() = default;

  // Bring what the player sees up to date with the machine state. Real
  // platforms write only what changed since the previous call.
  virtual void present(const Screen& screen) = 0;

  // Append to `keys`, in the order they were pressed, every key that has
  // arrived. Waits at most `maxSeconds` for the first one; 0 never waits,
  // infinity waits until a key, a Break or the end of the display. Returns
  // early when a Break arrives, so no wait needs a limit of its own.
  virtual void collectKeys(double maxSeconds, std::vector<Key>& keys) = 0;

  // The keys that a program left in the keyboard buffer when it ended. On
  // the PC they wait there for the next program, and so they do wherever a
  // platform has a next program to hand them to; by default they go.
  virtual void leaveKeys(const std::vector<Key>& keys) { (void)keys; }

  // Whether the keyboard has a Break key of its own (Ctrl+Break). With one,
  // Ctrl+C reaches the console as the key with code 3, which is the Break
  // only while a line is typed, as on the PC; without one the console takes
  // Ctrl+C for the Break wherever it comes.
  virtual bool hasBreakKey() const { return false; }

  // True once for each Ctrl+C or Ctrl+Break since the previous call.
  virtual bool takeBreak() = 0;
};

// The machine's other devices. Each has a default that fits a front end
// without that device: the C++ library's clocks, a silent speaker, a
// printer that is not ready, no command interpreter and no other program
// files. A front end overrides the devices it has.
class Devices {
 public:
  virtual ~Devices() = default;

  // Seconds on a steady clock, for pauses and the speaker's pacing.
  virtual double monotonicSeconds();
  // Seconds since local midnight, from the system clock.
  virtual double secondsSinceMidnight();

  // Start a square wave now (the console has already waited for the previous
  // one); returns at once. The sound may be silent where there is no device.
  virtual void playTone(int hertz, double seconds) {
    (void)hertz;
    (void)seconds;
  }
  virtual void bell() {}

  // Printer bytes in code page 437, lines ending in CR LF. `printerFinish`
  // hands the printed lines over for good (at the end of the program).
  virtual PrinterStatus printerWrite(std::string_view bytes) {
    (void)bytes;
    return PrinterStatus::NotReady;
  }
  virtual PrinterStatus printerFinish() { return PrinterStatus::Ok; }

  // Run a command line through the command interpreter and wait for it.
  virtual ShellStatus runShell(std::string_view commandLine) {
    (void)commandLine;
    return ShellStatus::CannotStart;
  }

  // `checkProgram` tells whether `execProgram` can start the file; the console
  // reports a failure as a run-time error while the screen is still its own.
  // `execProgram` replaces the process and returns only on failure (a
  // scripted platform records the request and returns Ok).
  virtual ExecStatus checkProgram(std::string_view file) {
    (void)file;
    return ExecStatus::NotFound;
  }
  virtual ExecStatus execProgram(std::string_view file) {
    (void)file;
    return ExecStatus::NotFound;
  }
};

// What `Console` runs on: a front end's screen and keys, and its devices.
class Platform : public ScreenAndKeys, public Devices {};

}  // namespace console
