/*
 * Plays a script of keys and Breaks to a console program in virtual time and records what the
 * program does. The scripting calls put events in time order, and next_ divides those delivered
 * from those to come. Within this code the clock moves only in collectKeys, which jumps to the
 * next event or to the end of the wait, so no real time is slept. When the script is used up and
 * the idle limit is passed, ScriptExhausted ends the run.
 */
#include "tests/support/scripted_platform.h"

#include <algorithm>
#include <cmath>

namespace grilli::test {

ScriptedPlatform::ScriptedPlatform(double clockStart) : clockStart_(clockStart) {}

ScriptedPlatform& ScriptedPlatform::key(console::Key k, double delay) {
  return keyAt(lastScheduled_ + delay, std::move(k));
}

ScriptedPlatform& ScriptedPlatform::keyAt(double time, console::Key k) {
  lastScheduled_ = std::max(lastScheduled_, time);
  // The pending events stay in time order, a new one after those of its
  // time; scripts mostly add at the end, where this costs nothing.
  const auto at =
      std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), time,
                       [](double t, const Event& e) { return t < e.time; });
  events_.insert(at, {time, std::move(k)});
  return *this;
}

ScriptedPlatform& ScriptedPlatform::line(std::string_view text, double delay) {
  // With a delay of 0.05 after time 0, "ab" gives a at 0.05, b at 0.10 and Enter at 0.15.
  for (char c : text) key(console::Key(1, c), delay);
  return key(enter(), delay);
}

ScriptedPlatform& ScriptedPlatform::breakAfter(double delay) {
  lastScheduled_ += delay;
  // No scheduled event is later than lastScheduled_, so with a delay that is not negative the end
  // of the list is the right place.
  events_.push_back({lastScheduled_, std::nullopt});
  return *this;
}

void ScriptedPlatform::present(const console::Screen& screen) {
  ++presents;
  // The video memory and palette count only in graphics mode; in text mode a change to them alone
  // makes no new frame.
  const bool changed = screen.mode != last_.mode || screen.cells != last_.cells ||
                       screen.cursorRow != last_.cursorRow || screen.cursorCol != last_.cursorCol ||
                       screen.cursorVisible != last_.cursorVisible ||
                       (screen.mode == console::ScreenMode::Graphics320x200 &&
                        (screen.video != last_.video || screen.dac != last_.dac));
  if (!changed) return;
  last_ = screen;
  if (recordFrames) frames.push_back(screen);
}

void ScriptedPlatform::deliverDue(std::vector<console::Key>& keys) {
  // The small tolerance lets an event count as due when rounding in the summed times leaves the
  // clock just short of it.
  while (next_ < events_.size() && events_[next_].time <= now_ + 1e-12) {
    const Event& e = events_[next_++];
    lastDelivered_ = now_;
    if (e.key) {
      keys.push_back(*e.key);
    } else {
      breakPending_ = true;
      return;  // the program notices a Break before any later key
    }
  }
}

void ScriptedPlatform::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  const std::size_t before = keys.size();
  deliverDue(keys);
  // A wait that already has a key or a Break, or that may not sleep, returns with the clock
  // unmoved.
  if (keys.size() != before || breakPending_ || maxSeconds <= 0) return;
  ++wakeUps;
  // Virtual time moves on by at least a microsecond, so a wait for the rest
  // of a rounding error still ends.
  maxSeconds = std::max(maxSeconds, 1e-6);
  if (next_ < events_.size()) {
    // From 1.0 with a wait of 0.5, an event at 1.2 stops the clock at 1.2 and is delivered; one at
    // 2.0 leaves it at 1.5 with nothing delivered.
    now_ = std::min(now_ + maxSeconds, std::max(now_, events_[next_].time)) + oversleepSeconds;
    deliverDue(keys);
    return;
  }
  // A wait without end, with nothing left to come, sleeps past the limit.
  now_ = std::isinf(maxSeconds) ? std::max(now_, lastDelivered_ + idleLimit) + 1e-6
                                : now_ + maxSeconds;
  now_ += oversleepSeconds;
  // Short waits add up here: with a limit of 120 and the last event delivered at 3, the first wait
  // that ends past 123 throws.
  if (now_ - lastDelivered_ > idleLimit) throw ScriptExhausted{};
}

bool ScriptedPlatform::takeBreak() {
  // Reading clears the flag, so a Break is reported once.
  const bool b = breakPending_;
  breakPending_ = false;
  return b;
}

void ScriptedPlatform::playTone(int hertz, double seconds) {
  // The clock stays where it is, so tones played with no wait between them share a start time.
  tones.push_back({now_, hertz, seconds});
}

console::PrinterStatus ScriptedPlatform::printerWrite(std::string_view bytes) {
  if (printerWriteStatus == console::PrinterStatus::Ok) printed += bytes;
  return printerWriteStatus;
}

console::PrinterStatus ScriptedPlatform::printerFinish() {
  printerFinished = true;
  return printerFinishStatus;
}

console::ShellStatus ScriptedPlatform::runShell(std::string_view commandLine) {
  commands.emplace_back(commandLine);
  // The command is recorded whatever the status, but onShell is called only when the shell is set
  // to have run.
  if (shellStatus == console::ShellStatus::Ran && onShell) onShell(*this, commandLine);
  return shellStatus;
}

console::ExecStatus ScriptedPlatform::checkProgram(std::string_view) { return execStatus; }

console::ExecStatus ScriptedPlatform::execProgram(std::string_view file) {
  execs.emplace_back(file);
  return console::ExecStatus::Ok;
}

}  // namespace grilli::test
