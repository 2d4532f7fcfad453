// The speaker on a thread of its own, so that the program never waits for
// the sound device: the device opens on that thread when the first tone of a
// run comes (the tone sounds whole, from the moment the device can play it),
// each tone is handed over and the call returns, and the device goes again
// once it has been silent a while, so that a program that waits for a key
// has no audio thread waking it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace audio {

class Speaker;

class SpeakerWorker {
 public:
  // How long the device stays open after the sound ends, so that a run of
  // tones with short silences between them keeps one device.
  static constexpr double kHoldSeconds = 2.0;

  // `clock`: steady seconds, on which the sound's end and the hold are timed.
  explicit SpeakerWorker(std::function<double()> clock, double holdSeconds = kHoldSeconds);
  // Cuts what still sounds and lets the device go.
  ~SpeakerWorker();
  SpeakerWorker(const SpeakerWorker&) = delete;
  SpeakerWorker& operator=(const SpeakerWorker&) = delete;

  // Hands the tone over, to start when the one before it ends.
  void play(int hertz, double seconds);
  // Waits until what was handed over has sounded, at most `limitSeconds`.
  void drain(double limitSeconds);
  // Lets the device go now (before an exec); the next tone opens it again.
  void release();

  // Whether the device is open (or being opened) now.
  bool deviceOpen();

 private:
  struct Tone {
    int hertz;
    double seconds;
  };
  enum class Ask { Nothing, Release, Quit };
  void run();

  std::function<double()> clock_;
  double holdSeconds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Tone> tones_;
  double soundEnd_ = 0;  // when the last tone handed over ends, on `clock_`
  Ask ask_ = Ask::Nothing;
  bool open_ = false;
  std::thread thread_;
};

}  // namespace audio
