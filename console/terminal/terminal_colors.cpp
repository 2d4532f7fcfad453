#include "console/terminal/terminal_colors.h"

#include <cstdio>

#include "console/render/render.h"
#include "console/screen.h"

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
  const int c = pcColor & console::kForegroundMask;
  if (terminalColors >= 256) return {kXterm256[c], false};
  const short base = kAnsi[c & 7];
  if (terminalColors >= 16) return {static_cast<short>(base + (c >= 8 ? 8 : 0)), false};
  return {base, c >= 8};
}

short backgroundColor(int terminalColors) { return terminalColors >= 256 ? 16 : 0; }

std::uint32_t vgaColor(int pcColor) {
  return render::vgaTextColors()[static_cast<std::size_t>(pcColor & console::kForegroundMask)];
}

int trueTextColor(int pcColor, bool directColor) {
  const int c = pcColor & console::kForegroundMask;
  return directColor ? static_cast<int>(vgaColor(c)) : c;
}

std::string trueColorCapability(std::string_view original, bool foreground) {
  if (original.empty()) return {};
  // terminfo's else-if chain: %? c1 %t s1 %e c2 %t s2 ... %e original %;
  std::string s = "%?";
  for (int c = 0; c < 16; ++c) {
    const std::uint32_t rgb = vgaColor(c);
    char branch[64];
    std::snprintf(branch, sizeof branch, "%s%%p1%%{%d}%%=%%t\033[%d;2;%u;%u;%um",
                  c == 0 ? "" : "%e", c, foreground ? 38 : 48, (rgb >> 16) & 0xFF,
                  (rgb >> 8) & 0xFF, rgb & 0xFF);
    s += branch;
  }
  s += "%e";
  s += original;
  s += "%;";
  return s;
}

}  // namespace terminal
