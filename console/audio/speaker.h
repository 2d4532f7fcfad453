// The PC speaker as square waves through SDL2's audio subsystem.
#pragma once

#include <cstdint>
#include <mutex>

#include "console/audio/tone_queue.h"

namespace audio {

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
  // without a gap; its samples are made as the device plays them. A tone is
  // at most the machine's longest, and one sent while a few seconds of sound
  // wait already is dropped (see tone_queue.h).
  void play(int hertz, double seconds);

  // Lets the device go (before an exec) and takes it again.
  void close();
  void open();

  bool hasDevice() const { return device_ != 0; }
  // Seconds of sound still queued.
  double queuedSeconds() const;

 private:
  // SDL's audio thread asks for the next samples.
  static void fill(void* self, std::uint8_t* stream, int bytes);

  bool subsystem_ = false;
  std::uint32_t device_ = 0;
  mutable std::mutex mutex_;  // the queue, between the program and SDL's audio thread
  ToneQueue tones_{kRate, kAmplitude};
};

}  // namespace audio
