// One source, three programs: the build gives the starting cash and the
// module name as compile definitions.
#include "screens.h"
#include "terminal_program.h"

#ifndef GRILLI_STARTING_CASH
#error "GRILLI_STARTING_CASH must be defined by the build"
#endif
#ifndef GRILLI_MODULE_NAME
#error "GRILLI_MODULE_NAME must be defined by the build"
#endif

int main() {
  static constexpr game::GameBuild kBuild{GRILLI_STARTING_CASH, GRILLI_MODULE_NAME};
  return terminal::runTerminalProgram({kBuild.moduleName},
                                      [](console::Console& con) { game::runGame(con, kBuild); });
}
