// What the screen tests share: the game's names they all speak, a run on the
// scripted platform with the golden snapshots, and the game as it starts at
// the keski level (500 mk in hand, 10 of each supply, nothing in the bank)
// in the phase a test asks for. A screen test lives in this namespace.
#pragma once

#include "game/game_state.h"
#include "game/screens.h"
#include "tests/support/run_scripted.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/snapshot.h"

namespace grilli::test {

using console::Console;
using game::GamePhase;
using game::GameState;
using game::Next;
using game::ScreenId;

inline constexpr GamePhase kActive = GamePhase::CompetitorActive;
inline constexpr GamePhase kDestroyed = GamePhase::CompetitorDestroyed;

inline GameState keskiState(GamePhase phase = kActive) {
  GameState state = game::startingState(game::kKeski);
  state.phase = phase;
  return state;
}

}  // namespace grilli::test
