// Random keys through whole games on the scripted platform: every screen,
// both phases, all three builds. Used by a test (a small count, also under
// the sanitizers) and by the soak benchmark (the full count).
#pragma once

#include <cstdint>
#include <functional>

namespace grilli::test {

struct SoakReport {
  long keys = 0;            // keys the games took in all
  long games = 0;           // games run to an end
  long destroyed = 0;       // games that reached the destroyed-competitor phase
  long won = 0;             // games that reached the win screen
  long statusMismatch = 0;  // games that ended with an unexpected exit status
};

// Plays games with random keys from `seed` until `totalKeys` keys have been
// typed. The current directory must hold the picture files. `afterGame`, if
// set, is called after each game (a benchmark samples memory there).
SoakReport soak(long totalKeys, std::uint32_t seed,
                const std::function<void(const SoakReport&)>& afterGame = {});

}  // namespace grilli::test
