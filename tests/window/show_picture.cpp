// A program for the window tests: the game's picture in mode 13, as the
// arrest shows it, until a key is pressed. It runs from a directory that
// holds the picture files beside it.
#include "console/entry/program_entry.h"
#include "content/picture.h"

int main() {
  return entry::runOnPlatform({"KUVA"}, [](console::Console& con) {
    con.setScreenMode(console::ScreenMode::Graphics320x200);
    content::PictureLoader(con, "tuho");
    con.pause(0);
  });
}
