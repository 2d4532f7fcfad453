// The screens of the game program. Each does its work and returns the next
// screen; the loop in game_main.cpp runs them, so screen changes never nest.
#pragma once

#include "console/console.h"
#include "game/game_state.h"

namespace game {

// The five supplies, in the order of menu keys 2 to 6.
enum class Supply { HotDogs, Colas, CondimentPacks, Napkins, IceCubes };

enum class ScreenId {
  Status,
  Price,
  Purchase,
  Bank,
  Sabotage,
  ArrestSequence,
  SabotageSuccess,
  NoMatches,
  Day,
  Win,
  Credits,
};

struct Next {
  ScreenId id;
  bool withDraw = false;            // Status: draw a new mood and weather first
  Supply supply = Supply::HotDogs;  // Purchase: which item
};

inline Next toStatus(bool withDraw = false) { return {ScreenId::Status, withDraw}; }

Next StatusScreen(console::Console& con, GameState& state, bool withDraw);
Next PriceScreen(console::Console& con, GameState& state);
Next PurchaseScreen(console::Console& con, GameState& state, Supply supply);
Next BankScreen(console::Console& con, GameState& state);
Next SabotageScreen(console::Console& con, GameState& state);
Next SabotageSuccess(console::Console& con, GameState& state);
Next NoMatchesScreen(console::Console& con, GameState& state);
Next DaySimulation(console::Console& con, GameState& state);
// These end the program: no screen follows them. The win screen ends it
// through the thanks screen or the printer, the arrest through the credits.
[[noreturn]] void WinScreen(console::Console& con, GameState& state);
[[noreturn]] void ArrestSequence(console::Console& con, GameState& state);

// The game from its start-up to its end, on a console.
void runGame(console::Console& con, const GameBuild& build);

// The screen loop from any screen over a given state (tests start it in
// either phase); returns only by the ends of the program.
[[noreturn]] void runScreens(console::Console& con, GameState& state, Next first);

}  // namespace game
