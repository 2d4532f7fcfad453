// One source, three programs: the build names the program, and its row of
// the difficulty levels gives the starting cash and the module name.
#include "console/entry/program_entry.h"
#include "content/chain_programs.h"
#include "content/difficulty_levels.h"
#include "game/screens.h"
#include "language/language.h"

#ifndef GRILLI_PROGRAM_NAME
#error "GRILLI_PROGRAM_NAME must be defined by the build"
#endif

int main() {
  language::selectFromEnvironment(GRILLI_PROGRAM_NAME ".PEL");
  static constexpr game::GameBuild kBuild =
      game::gameBuild(content::difficultyLevel(GRILLI_PROGRAM_NAME));
  return entry::runChainProgram(
      {kBuild.moduleName}, [](console::Console& con) { game::runGame(con, kBuild); },
      content::chainPrograms());
}
