// The game's programs as one host runs them: the launcher, the three levels
// and the animation player behind the command interpreter.
#pragma once

#include <string_view>

#include "web/program_host.h"

namespace web {

inline constexpr std::string_view kLauncherFile = "launcher";

// A host over `devices` that knows "launcher", "helppo.PEL", "keski.PEL",
// "vaikea.PEL" and the command "play FILE".
ProgramHost gameHost(console::Platform& devices);

}  // namespace web
