// PLACEHOLDER until its screen is written: replace this whole file.
#include "program_end.h"
#include "screens.h"

namespace game {

Next DaySimulation(console::Console&, GameState&) { return toStatus(); }

}  // namespace game
