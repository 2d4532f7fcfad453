// The launcher program, in the player's terminal or in the window.
#include "console/entry/program_entry.h"
#include "content/chain_programs.h"
#include "language/language.h"
#include "launcher/launcher.h"

int main() {
  language::selectFromEnvironment("launcher");
  return entry::runChainProgram({"LAUNCHER"}, launcher::runLauncher, content::chainPrograms());
}
