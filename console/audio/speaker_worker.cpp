#include "console/audio/speaker_worker.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "console/audio/speaker.h"

namespace audio {

SpeakerWorker::SpeakerWorker(std::function<double()> clock, double holdSeconds)
    : clock_(std::move(clock)), holdSeconds_(holdSeconds), thread_([this] { run(); }) {}

SpeakerWorker::~SpeakerWorker() {
  {
    const std::lock_guard lock(mutex_);
    ask_ = Ask::Quit;
  }
  wake_.notify_one();
  thread_.join();
}

void SpeakerWorker::play(int hertz, double seconds) {
  if (seconds <= 0) return;
  {
    const std::lock_guard lock(mutex_);
    const double now = clock_();
    soundEnd_ = std::max(now, soundEnd_) + seconds;
    tones_.push_back({hertz, seconds});
  }
  wake_.notify_one();
}

void SpeakerWorker::drain(double limitSeconds) {
  std::unique_lock lock(mutex_);
  const double left = std::min(soundEnd_ - clock_(), limitSeconds);
  if (left <= 0) return;
  // The thread says when it has handed over the last tone; the sound then
  // ends on the timeline.
  done_.wait_for(lock, std::chrono::duration<double>(left),
                 [this] { return tones_.empty() && clock_() >= soundEnd_; });
}

void SpeakerWorker::release() {
  std::unique_lock lock(mutex_);
  tones_.clear();
  soundEnd_ = 0;
  if (!open_) return;
  ask_ = Ask::Release;
  wake_.notify_one();
  done_.wait(lock, [this] { return !open_; });
}

bool SpeakerWorker::deviceOpen() {
  const std::lock_guard lock(mutex_);
  return open_;
}

void SpeakerWorker::run() {
  std::unique_ptr<Speaker> speaker;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (ask_ == Ask::Quit) break;
    if (ask_ == Ask::Release) {
      ask_ = Ask::Nothing;
      lock.unlock();
      speaker.reset();
      lock.lock();
      open_ = false;
      done_.notify_all();
      continue;
    }
    if (!tones_.empty()) {
      open_ = true;
      std::deque<Tone> run;
      run.swap(tones_);
      lock.unlock();
      if (!speaker) speaker = std::make_unique<Speaker>();
      for (const Tone& t : run) speaker->play(t.hertz, t.seconds);
      lock.lock();
      done_.notify_all();
      continue;
    }
    if (!speaker) {
      wake_.wait(lock);
      continue;
    }
    const double closeAt = soundEnd_ + holdSeconds_;
    const double now = clock_();
    if (now < closeAt) {
      wake_.wait_for(lock, std::chrono::duration<double>(closeAt - now));
      continue;
    }
    // Silent long enough: no audio thread stays to wake the program.
    lock.unlock();
    speaker.reset();
    lock.lock();
    open_ = false;
  }
  lock.unlock();
  speaker.reset();
  // SDL keeps its error text for this thread in storage of the thread's own,
  // which only SDL's threads free at their end.
  SDL_TLSCleanup();
}

}  // namespace audio
