// play FILE: the animation player that the launcher and the game run through
// the shell ("play nakki.anm", "play ajo.anm"). It shows the animation on the
// 80x25 text screen through the same console as the game, so it draws just
// like the game does, and returns when the animation ends or at once when any
// key is pressed. The terminal is left in 80x25 text mode with the last frame
// on it. A missing, unreadable or malformed file gives one line on standard
// error and exit status 1, before the terminal is touched.
//
// The animation format (.anm) is UTF-8 text, one command a line, each line
// ending in LF or CR LF:
//
//   ANM 1              the first line, always
//   # any text         a comment; empty lines are skipped as well
//   clear              blanks the whole screen
//   text R C F TEXT    writes TEXT, the rest of the line after one blank, at
//                      row R (1-25), column C (1-80) in text colour F (0-15);
//                      TEXT is made of characters that code page 437 has, no
//                      control characters, and ends by column 80
//   show MS            shows the screen as drawn so far and holds it until MS
//                      milliseconds (0-10000) more have passed
//
// Every command draws over what is on the screen, which starts blank, so a
// frame needs to write only the cells that change. Numbers are decimal and
// the fields are separated by exactly one blank. Anything else in a file
// makes it unplayable; the whole file is checked before it is shown.
#include <iostream>
#include <string>
#include <vector>

#include "console/entry/program_entry.h"
#include "language/language.h"
#include "tools/play/play_program.h"

int main(int argc, char** argv) {
  language::selectFromEnvironment("play");
  const std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
  return play::runPlayer(args, std::cerr,
                         [](const auto& body) { return entry::runOnPlatform({"PLAY"}, body); });
}
