#include "console/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "console/system/write_all.h"
#include "language/catalogue.h"

namespace terminal {

namespace {

// The colour count of a description whose colour numbers are 24-bit values.
constexpr int kDirectColors = 1 << 24;

// A terminal string without its padding ("$<5>"), which only curses's own
// output routine would turn into a delay.
std::string withoutPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string termName() {
  const char* type = std::getenv("TERM");
  return type ? type : language::utf8(MSG("(TERM puuttuu)"));
}

}  // namespace

TerminalHints readDescription(TerminalHints hints) {
  // The size comes from the terminal itself: LINES and COLUMNS left in the
  // environment by a shell or a parent would put the screen off the window.
  use_env(FALSE);
  use_tioctl(TRUE);
  int lookup = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &lookup) != OK) {
    throw std::runtime_error(language::utf8(MSG("päätteen tyyppiä ei tunneta: ")) + termName());
  }
  // The screen is drawn by moving the cursor to each cell; a terminal that
  // cannot (TERM=dumb) would show nothing of it.
  if (capability("cup").empty()) {
    del_curterm(cur_term);
    throw std::runtime_error(language::utf8(MSG("pääte ei osaa siirtää kohdistinta: ")) +
                             termName());
  }
  hints.terminfoColors = std::max(tigetnum("colors"), 0);
  // Direct colour: the RGB capability (a flag, a number or a string), or a
  // colour count that only 24-bit values reach.
  hints.terminfoDirectColor = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 ||
                              isCapabilityString(tigetstr("RGB")) ||
                              hints.terminfoColors >= kDirectColors;
  return hints;
}

bool isCapabilityString(const char* s) {
  return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

std::string capability(const char* name) {
  char* s = tigetstr(name);
  return isCapabilityString(s) ? withoutPadding(s) : std::string();
}

std::string cursorTo(int row, int col) {
  const std::string cup = capability("cup");
  return cup.empty() ? std::string() : withoutPadding(tiparm(cup.c_str(), row, col));
}

void writeToTerminal(std::string_view bytes) { (void)sys::writeAll(STDOUT_FILENO, bytes); }

}  // namespace terminal
