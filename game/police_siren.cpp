#include <iterator>

#include "game/sabotage.h"

namespace game {

namespace {

constexpr int kLow = 440;
constexpr int kHigh = 1000;

// Each cycle sweeps up from kLow and back down from kHigh; a sweep stops
// before the first value that would pass its end.
struct SirenPart {
  int cycles;
  int riseStep;
  int fallStep;
};
constexpr SirenPart kParts[] = {
    {3, 3, 3},
    {20, 40, 30},
    {3, 3, 3},
};

}  // namespace

std::vector<int> sirenFrequencies() {
  std::vector<int> tones;
  for (const SirenPart& part : kParts) {
    for (int cycle = 0; cycle < part.cycles; ++cycle) {
      for (int f = kLow; f <= kHigh; f += part.riseStep) tones.push_back(f);
      for (int f = kHigh; f >= kLow; f -= part.fallStep) tones.push_back(f);
    }
  }
  return tones;
}

float sirenTicks(int hertz) { return static_cast<float>(hertz) / 5000.0f; }

void PoliceSiren(console::Console& con) {
  for (const int f : sirenFrequencies()) con.tone(f, sirenTicks(f));
}

}  // namespace game
