// The PC's 16 text colours in terminals of 8, 16 and 256 colours.
#pragma once

namespace terminal {

struct TerminalColor {
  short index;  // the terminal's colour number
  bool bold;    // brightness through the bold attribute (8-colour terminals)
  friend bool operator==(const TerminalColor&, const TerminalColor&) = default;
};

// The colour for PC text colour 0..15 (blink already taken off). With 256
// colours the fixed cube and grey ramp give the PC's own shades whatever
// theme the terminal has; with 16 the terminal's bright colours; with 8 the
// dark ones, made bright by bold.
TerminalColor textColor(int pcColor, int terminalColors);

// The colour of the background, black in every terminal.
short backgroundColor(int terminalColors);

}  // namespace terminal
