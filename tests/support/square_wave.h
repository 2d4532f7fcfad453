// The reference the speaker's samples are checked against: a square wave
// made whole at once.
#pragma once

#include <cstdint>
#include <vector>

namespace grilli::test {

// The samples of a square wave of `hertz` lasting `samples` samples at
// `rate`: each half period high or low, starting high. A frequency of 0, or
// one the rate cannot carry, gives silence of the same length.
inline std::vector<std::int16_t> squareWave(int hertz, long samples, int rate,
                                            std::int16_t amplitude) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(samples > 0 ? samples : 0), 0);
  if (hertz <= 0 || hertz * 2 > rate) return out;
  // The phase is counted in whole numbers (hertz per sample, out of the
  // rate), so every period has exactly the tone's length on average.
  const long long period = rate;
  long long phase = 0;
  for (auto& s : out) {
    s = phase * 2 < period ? amplitude : static_cast<std::int16_t>(-amplitude);
    phase += hertz;
    if (phase >= period) phase -= period;
  }
  return out;
}

}  // namespace grilli::test
