// The blink of the window's screen on the VGA's frame counter, which runs
// from the host's start: the phase to show now, and when the picture of a
// blinking screen next changes, so that the window sleeps until then.
#pragma once

#include <chrono>
#include <cstdint>

#include "console/render/render.h"
#include "console/screen.h"

namespace window {

class BlinkSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BlinkSchedule(Clock::time_point start) : start_(start) {}

  render::BlinkPhase phaseAt(Clock::time_point when) const;
  // The first moment after `now` at which `screen` (a blinking one) shows a
  // different phase: a screen without its cursor changes only with the
  // characters' blink.
  Clock::time_point nextChange(const console::Screen& screen, Clock::time_point now) const;

 private:
  std::uint64_t vgaFrameAt(Clock::time_point when) const;

  Clock::time_point start_;
};

}  // namespace window
