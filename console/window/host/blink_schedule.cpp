/*
 * Converts between steady-clock time and VGA frames counted from start_: a moment becomes a frame
 * number to find its phase, and the frame of the next change becomes a moment again.
 */
#include "console/window/host/blink_schedule.h"

namespace window {

std::uint64_t BlinkSchedule::vgaFrameAt(Clock::time_point when) const {
  const std::chrono::duration<double> since = when - start_;
  // The cast drops the fraction, so a moment partway through frame 7 still counts as frame 7.
  // Moments are expected at or after start_, as the count is unsigned.
  return static_cast<std::uint64_t>(since.count() * render::kVgaFramesPerSecond);
}

render::BlinkPhase BlinkSchedule::phaseAt(Clock::time_point when) const {
  return render::BlinkPhase::atFrame(vgaFrameAt(when));
}

BlinkSchedule::Clock::time_point BlinkSchedule::nextChange(const console::Screen& screen,
                                                           Clock::time_point now) const {
  const std::uint64_t next =
      render::nextPhaseChangeFrame(vgaFrameAt(now), render::showsCursor(screen));
  return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                      static_cast<double>(next) / render::kVgaFramesPerSecond));
}

}  // namespace window
