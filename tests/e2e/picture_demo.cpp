// A program for the end-to-end tests of the terminal's pixels: the 16
// colours as solid blocks, and on a key the picture "tuho" in mode 13 until
// the next key, then text again.
#include <string>

#include "console/console.h"
#include "console/terminal/terminal_program.h"
#include "content/picture.h"

namespace {

constexpr char kFullBlock = static_cast<char>(0xDB);

void waitKey(console::Console& con) {
  while (con.pollKey().empty()) {
  }
}

// Row 2 + c holds colour c: a label and ten full blocks.
void colourRows(console::Console& con, const char* title) {
  con.clearScreen();
  con.setColor(7);
  con.printText(title);
  for (int c = 0; c < 16; ++c) {
    con.locate(2 + c, 1);
    con.setColor(7);
    con.printText(std::string(1, "0123456789ABCDEF"[c]) + " ", false);
    con.setColor(c);
    con.printText(std::string(10, kFullBlock), false);
  }
}

void demo(console::Console& con) {
  colourRows(con, "Kuvan koe");
  waitKey(con);
  con.setScreenMode(console::ScreenMode::Graphics320x200);
  content::PictureLoader(con, "tuho");
  waitKey(con);
  con.setScreenMode(console::ScreenMode::Text);
  colourRows(con, "Takaisin");
  waitKey(con);
}

}  // namespace

int main() { return terminal::runTerminalProgram({"KUVA"}, demo); }
