// The program files of the game's chain: the launcher, which starts a level
// in its place, and the level programs. A journal of the game starts at one
// of them, and only these keep one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/difficulty_levels.h"

namespace content {

inline constexpr std::string_view kLauncherProgram = "launcher";

inline std::vector<std::string> chainPrograms() {
  std::vector<std::string> files{std::string(kLauncherProgram)};
  for (const DifficultyLevel& level : kDifficultyLevels) files.push_back(programFile(level));
  return files;
}

}  // namespace content
