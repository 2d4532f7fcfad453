/*
 * Holds tones as counts of samples still to play and makes the square wave only when fill asks for
 * it. Both push and fill adjust queued_, which stays the sum of samplesLeft over the queue;
 * neither locks, so callers on different threads must.
 */
#include "console/audio/tone_queue.h"

#include <algorithm>
#include <cmath>

namespace audio {

bool ToneQueue::push(int hertz, double seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0)) return true;
  const double length = std::min(seconds, kLongestToneSeconds);
  const auto samples = static_cast<long long>(std::llround(length * rate_));
  if (samples <= 0) return true;
  // What plays now may be long (the machine's own tone); only what waits
  // behind it counts.
  const long long waiting = tones_.empty() ? 0 : queued_ - tones_.front().samplesLeft;
  // Tested before the new tone is added, so the wait can pass the limit by one tone.
  if (static_cast<double>(waiting) > kMostQueuedSeconds * rate_) return false;
  tones_.push_back({hertz, samples});
  queued_ += samples;
  return true;
}

void ToneQueue::fill(std::int16_t* out, std::size_t count) {
  std::size_t i = 0;
  while (i < count && !tones_.empty()) {
    Tone& t = tones_.front();
    const bool audible = t.hertz > 0 && t.hertz * 2 <= rate_;
    const auto n = static_cast<std::size_t>(
        std::min<long long>(t.samplesLeft, static_cast<long long>(count - i)));
    for (std::size_t k = 0; k < n; ++k, ++i) {
      if (!audible) {
        out[i] = 0;
        continue;
      }
      // At rate 44100 and 11025 Hz the phase runs 0, 11025, 22050, 33075: two samples high, two
      // low, then it wraps.
      out[i] = t.phase * 2 < rate_ ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
      t.phase += t.hertz;
      if (t.phase >= rate_) t.phase -= rate_;
    }
    t.samplesLeft -= static_cast<long long>(n);
    queued_ -= static_cast<long long>(n);
    if (t.samplesLeft == 0) tones_.pop_front();
  }
  std::fill(out + i, out + count, std::int16_t{0});
}

}  // namespace audio
