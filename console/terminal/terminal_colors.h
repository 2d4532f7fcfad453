// The PC's 16 text colours in terminals of 8, 16 and 256 colours, and in
// terminals that take 24-bit colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The VGA palette's value of PC text colour 0..15 as 0xRRGGBB (the 00h,
// 55h, AAh, FFh levels; brown AA5500h).
std::uint32_t vgaColor(int pcColor);

// Where the terminal takes 24-bit colour: a description with direct colour
// takes the values themselves as colour numbers; any other description
// gets the numbers 0..15, which its colour strings, rewritten by
// `trueColorCapability`, show as the VGA values. Black is PC colour 0.
int trueTextColor(int pcColor, bool directColor);

// The capability `original` (setaf, or setab for the background) with
// colour numbers 0..15 sent as the VGA palette's 24-bit values, and every
// other number as `original` sends it. The terminal's own palette is never
// touched. Empty when `original` is.
std::string trueColorCapability(std::string_view original, bool foreground);

}  // namespace terminal
