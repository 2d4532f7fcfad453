// Which of the day's draws becomes the customer count, by the price band of
// the hot dog, the weather and, while the competitor exists, its mood.
#pragma once

#include <string_view>

#include "game/game_state.h"

namespace game {

enum class PriceBand { Low, None, Middle, High };

PriceBand priceBand(float hotDogPrice);

// The N of the draw that gives the customers (10, 20, 30, 40 or 50), or 0
// for no customers. A weather or mood outside the table brings nobody.
int customerDraw(GamePhase phase, PriceBand band, std::string_view weather, std::string_view mood);

}  // namespace game
