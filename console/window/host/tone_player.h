// The speaker in the host: tones queued one after another as the programs
// send them. The audio device is held only while there is sound and a moment
// after, so an idle window has no audio thread running.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/audio/speaker.h"
#include "console/window/protocol.h"

namespace window {

class TonePlayer {
 public:
  using Clock = std::chrono::steady_clock;

  void play(const ToneMessage& tone);
  // Lets the device go once its sound has played out; returns when to ask
  // again, or nothing while no device is held.
  std::optional<Clock::time_point> closeWhenIdle();
  // Waits, up to `limit`, for the queued sound to play out (at the end).
  void drain(std::chrono::milliseconds limit);

 private:
  // Moves the end of the sound to where the queue now ends, if later.
  void noteQueuedSound();

  std::unique_ptr<audio::Speaker> speaker_;
  Clock::time_point soundEnd_{};
};

}  // namespace window
