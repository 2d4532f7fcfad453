// What each of the five purchase screens says and books, per game phase.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "content/screen_lines.h"
#include "game/game_state.h"
#include "game/screens.h"

namespace game {

struct PurchaseItem {
  std::string_view heading;    // row 10
  std::string_view underline;  // row 11
  std::array<content::ScreenLine, 2> body;
  std::size_t bodyLines;  // 1 or 2 of `body`
  std::string_view prompt;
  int promptRow;
  float GameState::*stock;  // receives the quantity
  float rate;               // units per markka: the cost is quantity / rate
};

const PurchaseItem& purchaseItem(Supply supply, GamePhase phase);

}  // namespace game
