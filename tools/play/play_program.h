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

// Reads and parses an animation file; on failure, the reason as one short
// text in the chosen language (UTF-8).
std::variant<Animation, std::string> loadAnimation(const std::string& path);

// The name of an animation file in a language: the code before its last
// extension ("nakki.anm" is "nakki.en.anm" in English), the name itself in
// Finnish, the game's own language.
std::string fileInLanguage(std::string_view path, std::string_view code);

// The file that the player plays for `path`: its file in the chosen language
// when there is one, else `path` itself.
std::string chosenFile(const std::string& path);

// `args` are the command-line arguments after the program name. A wrong
// number of them, or a file that cannot be played, gives one line on `err`
// (in the chosen language) and returns at once without touching the screen.
int runPlayer(std::span<const std::string> args, std::ostream& err, const ConsoleRunner& run);

}  // namespace play
