// The two ends of a won game that the win screen leads to.
#pragma once

#include "console/console.h"
#include "game/game_state.h"

namespace game {

// Thanks the player and ends the program at once.
[[noreturn]] void ThanksScreen(console::Console& con);

// Sends the inventory and the money to the printer; `netCash` is the cash
// without the bank figure, as the win screen worked it out.
void PrintedReport(console::Console& con, const GameState& state, float netCash);

}  // namespace game
