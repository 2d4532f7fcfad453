// The tones waiting to sound, made into samples only as the audio device asks
// for them, so that a tone costs the same memory whatever its length, and a
// program that sends tones faster than they play cannot pile them up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace audio {

// The longest tone the machine can ask for: 65535 timer ticks.
inline constexpr double kLongestToneSeconds = 65535 / 18.2;
// The most sound queued ahead of the one playing: the program's own timeline
// sends each tone as the one before it ends, so more is a program that does
// not wait, whose tones beyond this are dropped.
inline constexpr double kMostQueuedSeconds = 4.0;

class ToneQueue {
 public:
  ToneQueue(int rate, std::int16_t amplitude) : rate_(rate), amplitude_(amplitude) {}

  // Queues a square wave of `hertz` for `seconds` (at most the longest tone)
  // behind the others; false when it was dropped because too much sound
  // waits already.
  bool push(int hertz, double seconds);
  // The next `count` samples: the tones one after another, each a square
  // wave starting high (each half period high or low, silence for a
  // frequency the rate cannot carry), and silence once they are over.
  void fill(std::int16_t* out, std::size_t count);
  // Samples still to come.
  long long queuedSamples() const { return queued_; }

 private:
  struct Tone {
    int hertz;
    long long samplesLeft;
    long long phase = 0;  // out of the rate, so every period keeps its length
  };

  int rate_;
  std::int16_t amplitude_;
  std::deque<Tone> tones_;
  long long queued_ = 0;
};

}  // namespace audio
