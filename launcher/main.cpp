// The launcher program in the player's terminal.
#include "launcher.h"
#include "terminal_program.h"

int main() { return terminal::runTerminalProgram({"LAUNCHER"}, launcher::runLauncher); }
