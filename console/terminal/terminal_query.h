// Asking the terminal about itself before curses takes its input: the
// queries go out, and the answer is read back here, so that none of it
// reaches the program as keys.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

// The longest the player waits at start-up for a terminal that never
// answers.
inline constexpr double kQueryTimeLimitSeconds = 0.25;

// Writes `query` to `outFd` and reads from `inFd` (a terminal) until
// `complete` holds for what came back or `timeLimitSeconds` have passed.
// The terminal is in non-canonical mode without echo only meanwhile. Returns
// the bytes read, or nothing when no byte came in time or the terminal
// could not be asked.
std::optional<std::string> askTerminal(int inFd, int outFd, std::string_view query,
                                       double timeLimitSeconds,
                                       const std::function<bool(std::string_view)>& complete);

}  // namespace terminal
