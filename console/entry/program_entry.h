// The start of every native program of the game: the platform is the window
// of a window host when the program has inherited a connection to one
// (GRILLI_WINDOW_FD), and the player's terminal otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace entry {

// What each program's main calls; returns the exit status (see
// runTerminalProgram and runWindowProgram).
int runOnPlatform(const console::ProgramInfo& info,
                  const std::function<void(console::Console&)>& body);

// What the main of a program of the game's chain calls (the launcher and
// the levels, whose files `chain` names): the same, with the journal that
// the environment asks for (see journaled_run.h).
int runChainProgram(const console::ProgramInfo& info,
                    const std::function<void(console::Console&)>& body,
                    const std::vector<std::string>& chain);

}  // namespace entry
