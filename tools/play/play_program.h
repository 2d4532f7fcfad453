// The player program apart from its terminal: the argument, the reading of
// the file and the one-line message when it cannot be played.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/console.h"
#include "tools/play/animation.h"

namespace play {

// Runs a body on a console and returns the program's exit status.
using ConsoleRunner = std::function<int(const std::function<void(console::Console&)>&)>;

inline constexpr int kCannotPlay = 1;
inline constexpr int kUsage = 2;
// Larger files are refused before they are read into memory.
inline constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// Reads and parses an animation file; on failure, the reason as one short text.
std::variant<Animation, std::string> loadAnimation(const std::string& path);

// `args` are the command-line arguments after the program name. A wrong
// number of them, or a file that cannot be played, gives one line on `err`
// and returns at once without touching the screen.
int runPlayer(std::span<const std::string> args, std::ostream& err, const ConsoleRunner& run);

}  // namespace play
