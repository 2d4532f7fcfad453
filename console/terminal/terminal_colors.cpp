#include "terminal_colors.h"

namespace terminal {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in
// the ANSI order of the terminal (black, red, green, yellow, blue, magenta,
// cyan, white).
constexpr short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC's palette (00h, AAh, 55h, FFh levels) as the nearest entries of
// the xterm 256-colour cube and grey ramp.
constexpr short kXterm256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace

TerminalColor textColor(int pcColor, int terminalColors) {
  const int c = pcColor & 15;
  if (terminalColors >= 256) return {kXterm256[c], false};
  const short base = kAnsi[c & 7];
  if (terminalColors >= 16) return {static_cast<short>(base + (c >= 8 ? 8 : 0)), false};
  return {base, c >= 8};
}

short backgroundColor(int terminalColors) { return terminalColors >= 256 ? 16 : 0; }

}  // namespace terminal
