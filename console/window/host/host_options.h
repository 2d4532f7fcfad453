// The command line of the window host:
//   window [--scale N] [--aspect 4:3|square] [PROGRAM]
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace window {

enum class Aspect { FourByThree, Square };

struct HostOptions {
  std::optional<int> scale;  // a fixed integer scale; without it the frame fills the window
  Aspect aspect = Aspect::FourByThree;
  std::string program = "launcher";  // in the host's own directory unless it names a directory
};

inline constexpr int kMaxScale = 16;

// The options, or the one-line complaint about the command line.
std::variant<HostOptions, std::string> parseHostOptions(int argc, const char* const* argv);

}  // namespace window
