#include "console/window/host/tone_player.h"

#include <algorithm>
#include <thread>

namespace window {

namespace {
// How long the device stays open after the last sound, so that a run of
// tones with small pauses between them keeps one device.
constexpr auto kHoldAfterSound = std::chrono::seconds(2);
constexpr auto kDrainStep = std::chrono::milliseconds(10);
}  // namespace

void TonePlayer::play(const ToneMessage& tone) {
  if (!speaker_) speaker_ = std::make_unique<audio::Speaker>();
  speaker_->play(tone.hertz, tone.durationMicroseconds / 1e6);
  noteQueuedSound();
}

void TonePlayer::noteQueuedSound() {
  // An empty queue leaves the end where the sound ended, so that the hold
  // after it runs out.
  const double queued = speaker_->queuedSeconds();
  if (queued <= 0) return;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(queued));
  soundEnd_ = std::max(soundEnd_, end);
}

std::optional<TonePlayer::Clock::time_point> TonePlayer::closeWhenIdle() {
  if (!speaker_) return std::nullopt;
  // A program that plays tones back to back sends each as the one before
  // ends, so an empty queue alone does not mean the sound is over.
  noteQueuedSound();
  const auto closeAt = soundEnd_ + kHoldAfterSound;
  if (Clock::now() < closeAt) return closeAt;
  speaker_.reset();
  return std::nullopt;
}

void TonePlayer::drain(std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (speaker_ && speaker_->queuedSeconds() > 0 && Clock::now() < end) {
    std::this_thread::sleep_for(kDrainStep);
  }
}

}  // namespace window
