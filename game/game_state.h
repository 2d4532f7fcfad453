// The one record of a game run, shared by every screen.
#pragma once

#include <string>

#include "content/difficulty_levels.h"

namespace game {

enum class GamePhase { CompetitorActive, CompetitorDestroyed };

struct GameState {
  float cash = 0;
  float bank = 0;
  float hotDogs = 0;
  float iceCubes = 0;
  float condimentPacks = 0;
  float napkins = 0;
  float hotDogPrice = 0;
  float colas = 0;
  std::string competitorMood;  // code page 437 texts
  std::string weather;
  float lastLoan = 0;
  std::string sabotageOutcome;
  GamePhase phase = GamePhase::CompetitorActive;
};

// The build of the game program: its starting cash and the module name that
// run-time error messages give.
struct GameBuild {
  float startingCash;
  const char* moduleName;
};

constexpr GameBuild gameBuild(const content::DifficultyLevel& level) {
  return {static_cast<float>(level.startingCash), level.moduleName.data()};
}

inline constexpr GameBuild kHelppo = gameBuild(content::difficultyLevel("helppo"));
inline constexpr GameBuild kKeski = gameBuild(content::difficultyLevel("keski"));
inline constexpr GameBuild kVaikea = gameBuild(content::difficultyLevel("vaikea"));

// The start values, assigned in their order.
GameState startingState(const GameBuild& build);

}  // namespace game
