// The description of the player's terminal (TERM's terminfo entry), read
// once before curses starts, and the strings of it that the terminal
// session, the picture and the signal guard's restore bytes are made of.
#pragma once

#include <string>
#include <string_view>

#include "console/terminal/terminal_caps.h"

namespace terminal {

// Sets up TERM's description on standard output and returns `hints` with
// what it adds (its colours, direct colour). Throws std::runtime_error,
// leaving the terminal untouched, for a terminal type without a
// description or one that cannot move the cursor (TERM=dumb), on which
// nothing of the screen would show.
TerminalHints readDescription(TerminalHints hints);

// A capability string of the description set up now, without its padding,
// or "".
std::string capability(const char* name);
// Whether what tigetstr gave is a string (not absent, not cancelled).
bool isCapabilityString(const char* s);
// The cursor movement to a terminal position, 0-based.
std::string cursorTo(int row, int col);
// Writes terminal strings to standard output. What the terminal shows is the
// player's business alone: a write that fails has nowhere to be reported.
void writeToTerminal(std::string_view bytes);

}  // namespace terminal
