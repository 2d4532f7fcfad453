// An animation as the player runs it: the commands of an .anm file, read and
// checked in full before anything is shown. The format is described at the
// top of play.cpp.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace play {

struct ClearCommand {};

struct TextCommand {
  int row = 1;
  int col = 1;
  int color = 7;
  std::string bytes;  // code page 437, ends by column 80
};

struct ShowCommand {
  int millis = 0;
};

using Command = std::variant<ClearCommand, TextCommand, ShowCommand>;

struct Animation {
  std::vector<Command> commands;
};

// Why a file is no animation: the line (1-based) and a short reason, a
// marked text (code page 437) that the player shows in the chosen language.
struct ParseError {
  int line = 0;
  std::string_view reason;
};

using ParseResult = std::variant<Animation, ParseError>;

inline constexpr std::string_view kMagicLine = "ANM 1";
inline constexpr int kMaxShowMillis = 10000;

ParseResult parseAnimation(std::string_view fileText);

// The whole running time of the shows, in milliseconds.
long totalMillis(const Animation& animation);

}  // namespace play
