// PLACEHOLDER until its screen is written: replace this whole file.
#include "program_end.h"
#include "screens.h"

namespace game {

Next PurchaseScreen(console::Console&, GameState&, Supply) { return toStatus(); }

}  // namespace game
