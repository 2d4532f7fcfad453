// PLACEHOLDER until its screen is written: replace this whole file.
#include "program_end.h"
#include "screens.h"

namespace game {

Next StatusScreen(console::Console&, GameState&, bool) { throw console::ProgramEnded{}; }

}  // namespace game
