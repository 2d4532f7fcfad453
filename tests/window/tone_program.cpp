// A program for the window tests: one second of 440 Hz on the speaker, then
// the end.
#include "console/entry/program_entry.h"

int main() {
  return entry::runOnPlatform({"AANI"}, [](console::Console& con) {
    con.tone(440, 18.2f);  // clock ticks: one second
  });
}
