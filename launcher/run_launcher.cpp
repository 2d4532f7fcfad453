#include "content/banner.h"
#include "launcher/launcher.h"

namespace launcher {

void runLauncher(console::Console& con) {
  // The player is expected to leave the 80x25 text mode behind; whatever it
  // printed (a missing player or file) goes with the next clear.
  con.runCommand("play nakki.anm");
  con.clearScreen();
  InstructionScreen(con);
  DifficultyMenu(con);
  content::ClosingCredits(con, content::BannerVariant::Launcher);
}

}  // namespace launcher
