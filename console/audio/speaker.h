// The PC speaker as square waves through SDL2's audio subsystem.
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

// The samples of a square wave of `hertz` lasting `samples` samples at
// `rate`: each half period high or low, starting high. A frequency of 0, or
// one the rate cannot carry, gives silence of the same length.
std::vector<std::int16_t> squareWave(int hertz, long samples, int rate, std::int16_t amplitude);

class Speaker {
 public:
  static constexpr int kRate = 44100;
  static constexpr std::int16_t kAmplitude = 6000;

  // Opens the audio subsystem and the default output; without a device the
  // speaker stays silent.
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Queues the tone behind what still plays, so tones follow each other
  // without a gap.
  void play(int hertz, double seconds);

  // Lets the device go (before an exec) and takes it again.
  void close();
  void open();

  bool hasDevice() const { return device_ != 0; }
  // Seconds of sound still queued.
  double queuedSeconds() const;

 private:
  bool subsystem_ = false;
  std::uint32_t device_ = 0;
};

}  // namespace audio
