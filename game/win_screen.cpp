// PLACEHOLDER until its screen is written: replace this whole file.
#include "program_end.h"
#include "screens.h"

namespace game {

void WinScreen(console::Console&, GameState&) { throw console::ProgramEnded{}; }

}  // namespace game
