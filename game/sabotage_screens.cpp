// PLACEHOLDER until its screen is written: replace this whole file.
#include "program_end.h"
#include "screens.h"

namespace game {

Next SabotageScreen(console::Console&, GameState&) { return toStatus(); }
Next ArrestSequence(console::Console&, GameState&) { return toStatus(); }
Next SabotageSuccess(console::Console&, GameState&) { return toStatus(); }
Next NoMatchesScreen(console::Console&, GameState&) { return toStatus(); }

}  // namespace game
