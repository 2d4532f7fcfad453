// Measurements from inside the host, for the benchmarks: with
// GRILLI_WINDOW_TIMING naming a file, the host appends one line per event:
//   first-frame-us N     from the host's start to the first program frame on screen
//   key-to-present-us N  from a key press to the presented frame that shows its effect
// Without the variable it does nothing.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>

namespace window {

class TimingLog {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TimingLog(Clock::time_point start);
  ~TimingLog();
  TimingLog(const TimingLog&) = delete;
  TimingLog& operator=(const TimingLog&) = delete;

  void keyPressed();
  // A frame from a program has just been presented.
  void framePresented();

 private:
  void line(const char* what, Clock::time_point since);

  std::FILE* file_ = nullptr;
  Clock::time_point start_;
  bool firstFrameLogged_ = false;
  std::optional<Clock::time_point> keyPending_;
};

}  // namespace window
