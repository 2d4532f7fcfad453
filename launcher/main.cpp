// The launcher program, in the player's terminal or in the window.
#include "launcher.h"
#include "program_entry.h"

int main() { return entry::runOnPlatform({"LAUNCHER"}, launcher::runLauncher); }
