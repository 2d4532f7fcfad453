/*
 * Appends timings to a file opened once, where a null file_ means that nothing is measured.
 * keyPressed() keeps a start time, which the next framePresented() logs and clears.
 */
#include "console/window/host/timing_log.h"

#include <cstdlib>

namespace window {

TimingLog::TimingLog(Clock::time_point start) : start_(start) {
  if (const char* path = std::getenv("GRILLI_WINDOW_TIMING"); path && *path) {
    file_ = std::fopen(path, "a");
  }
}

TimingLog::~TimingLog() {
  if (file_) std::fclose(file_);
}

// Writes without testing file_, so callers must have done that.
void TimingLog::line(const char* what, Clock::time_point since) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since);
  std::fprintf(file_, "%s %lld\n", what, static_cast<long long>(us.count()));
  std::fflush(file_);
}

void TimingLog::messagesReceived(std::size_t bytes) {
  if (!file_ || bytes == 0) return;
  std::fprintf(file_, "received-bytes %zu\n", bytes);
  std::fflush(file_);
}

void TimingLog::keyPressed() {
  // The earliest press waiting for a frame counts: presses at 0 and 5 ms with a frame at 20 ms
  // give one line of about 20000.
  if (file_ && !keyPending_) keyPending_ = Clock::now();
}

void TimingLog::framePresented() {
  if (!file_) return;
  if (!firstFrameLogged_) {
    line("first-frame-us", start_);
    firstFrameLogged_ = true;
  }
  if (keyPending_) {
    line("key-to-present-us", *keyPending_);
    keyPending_.reset();
  }
}

}  // namespace window
