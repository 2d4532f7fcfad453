// A stand-in for the world: scripted keys and Breaks at virtual times, a
// virtual clock that moves on only while the program waits, failures to
// inject, and what the program showed, sounded, printed and ran.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/screen.h"

namespace grilli::test {

// Thrown when the program has waited `idleLimit` virtual seconds with nothing
// more in the script: the clean end of a scripted run.
struct ScriptExhausted {};

struct ToneRecord {
  double start;
  int hertz;
  double seconds;
};

class ScriptedPlatform : public console::Platform {
 public:
  // `clockStart`: the system clock's seconds since midnight at virtual time 0.
  explicit ScriptedPlatform(double clockStart = 12 * 3600.0);

  // ---- the script ----
  // A key `delay` virtual seconds after the previously scripted event.
  ScriptedPlatform& key(console::Key k, double delay = 0.05);
  ScriptedPlatform& keyAt(double time, console::Key k);
  // Each byte of a code page 437 text as one key, then Enter.
  ScriptedPlatform& line(std::string_view text, double delay = 0.05);
  ScriptedPlatform& breakAfter(double delay = 0.05);
  // Virtual seconds after the last event given, with none left, before the
  // run ends (ScriptExhausted).
  double idleLimit = 120.0;
  // Seconds by which every wait overshoots, as a real sleep may.
  double oversleepSeconds = 0;

  // ---- failures to inject ----
  console::PrinterStatus printerWriteStatus = console::PrinterStatus::Ok;
  console::PrinterStatus printerFinishStatus = console::PrinterStatus::Ok;
  console::ShellStatus shellStatus = console::ShellStatus::Ran;
  console::ExecStatus execStatus = console::ExecStatus::Ok;
  // Called for each command line the program runs (after it is recorded).
  std::function<void(ScriptedPlatform&, std::string_view)> onShell;

  // ---- what the program did ----
  const console::Screen& screen() const { return last_; }
  bool recordFrames = false;  // keep every distinct frame in `frames`
  std::vector<console::Screen> frames;
  std::size_t presents = 0;
  std::size_t wakeUps = 0;  // waits for keys that slept
  std::vector<ToneRecord> tones;
  std::string printed;  // code page 437 bytes as sent to the printer
  bool printerFinished = false;
  std::vector<std::string> commands;
  std::vector<std::string> execs;
  int bells = 0;

  double now() const { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void setClockStart(double seconds) { clockStart_ = seconds; }
  std::size_t pendingEvents() const { return events_.size() - next_; }
  double lastScheduled() const { return lastScheduled_; }

  // ---- console::Platform ----
  void present(const console::Screen& screen) override;
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override;
  bool takeBreak() override;
  double monotonicSeconds() override { return now_; }
  double secondsSinceMidnight() override { return clockStart_ + now_; }
  void playTone(int hertz, double seconds) override;
  void bell() override { ++bells; }
  console::PrinterStatus printerWrite(std::string_view bytes) override;
  console::PrinterStatus printerFinish() override;
  console::ShellStatus runShell(std::string_view commandLine) override;
  console::ExecStatus checkProgram(std::string_view file) override;
  console::ExecStatus execProgram(std::string_view file) override;

 private:
  struct Event {
    double time;
    std::optional<console::Key> key;  // empty: a Break
  };
  void deliverDue(std::vector<console::Key>& keys);

  std::vector<Event> events_;
  std::size_t next_ = 0;
  double lastScheduled_ = 0;
  double lastDelivered_ = 0;
  double now_ = 0;
  double clockStart_;
  bool breakPending_ = false;
  console::Screen last_;
};

// The console's Enter and Esc keys.
inline console::Key enter() { return "\r"; }
inline console::Key esc() { return "\x1b"; }

}  // namespace grilli::test
