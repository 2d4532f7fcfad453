// The launcher: the introductory animation, the rules, the difficulty menu
// and the start of the chosen game program in the launcher's place.
#pragma once

#include "console/console.h"

namespace launcher {

// The rules of the game from row 1, then a wait for any key, which is
// consumed and not passed on.
void InstructionScreen(console::Console& con);

// The title banner and the difficulty menu, then the key loop: 1, 2 and 3
// start their game program in the launcher's place and never return; the
// function returns when Esc is pressed.
void DifficultyMenu(console::Console& con);

// The whole launcher, from the animation to the game program or to the
// closing credits.
[[noreturn]] void runLauncher(console::Console& con);

}  // namespace launcher
