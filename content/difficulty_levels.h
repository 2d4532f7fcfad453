// The three levels of the game: one source built as three programs that
// differ only in their starting cash. This table is the one place that names
// them: the launcher's menu reads it, the game's start-up reads it, and the
// build reads its rows (game/CMakeLists.txt) to make one program a row, so
// each row stays on one line in this exact form.
#pragma once

#include <string>
#include <string_view>

namespace content {

struct DifficultyLevel {
  std::string_view key;         // the launcher's menu key
  std::string_view program;     // the program's name, without kProgramSuffix
  int startingCash;             // mk
  std::string_view moduleName;  // in the run-time error messages
};

// clang-format off
inline constexpr DifficultyLevel kDifficultyLevels[] = {
    {"1", "helppo", 750, "HELPPO"},
    {"2", "keski", 500, "KESKI"},
    {"3", "vaikea", 250, "VAIKEA"},
};
// clang-format on

inline constexpr std::string_view kProgramSuffix = ".PEL";

// The file that the launcher starts for a level.
inline std::string programFile(const DifficultyLevel& level) {
  return std::string(level.program) + std::string(kProgramSuffix);
}

// The level of a program, by its name; naming no level stops the build.
consteval const DifficultyLevel& difficultyLevel(std::string_view program) {
  for (const DifficultyLevel& level : kDifficultyLevels) {
    if (level.program == program) return level;
  }
  throw "no difficulty level of that name";
}

}  // namespace content
