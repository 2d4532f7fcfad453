// Menu keys 2 to 6: one routine for the five supplies, driven by their rows.
#include <span>

#include "game/purchase_items.h"
#include "game/screens.h"
#include "game/trading_page.h"
#include "language/catalogue.h"

namespace game {

Next PurchaseScreen(console::Console& con, GameState& state, Supply supply) {
  const PurchaseItem& item = purchaseItem(supply, state.phase);
  openTradingPage(con, item.heading, item.underline);
  content::printLines(con, std::span(item.body).first(item.bodyLines));
  con.locate(item.promptRow, 1);
  const float quantity = con.inputNumber(language::tr(item.prompt));
  // No limits and no test against the cash in hand: a negative quantity
  // sells back, and a cost beyond the single range leaves an infinite
  // figure, which the number format shows.
  state.*item.stock += quantity;
  state.cash = state.cash - quantity / item.rate;
  return toStatus();
}

}  // namespace game
