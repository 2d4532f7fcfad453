#include "console/terminal/curses_screen.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <stdexcept>

#include "console/terminal/terminal_colors.h"
#include "console/terminal/terminal_description.h"
#include "console/terminal/true_color_description.h"
#include "language/catalogue.h"

// term.h defines these as macros over the terminal description; the names
// are wanted as plain words here.
#undef columns
#undef lines

namespace terminal {

void CursesScreen::ScreenDeleter::operator()(::screen* s) const { delscreen(s); }
void CursesScreen::WindowDeleter::operator()(::_win_st* w) const { delwin(w); }

CursesScreen::CursesScreen(const TerminalHints& hints, const TerminalCaps& caps)
    : depth_(caps.colors) {
  start(hints, caps);
  if (!term_) throw std::runtime_error(language::utf8(MSG("päätettä ei saada käyttöön")));
  set_term(term_.get());
  raw();  // Ctrl+C arrives as a key, in order with the others
  noecho();
  nonl();  // Enter gives 13
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  // Keys waiting must not cut a screen update short.
  typeahead(-1);
  input_.reset(newpad(1, 1));
  keypad(input_.get(), TRUE);
  nodelay(input_.get(), TRUE);
  setUpColors(hints.terminfoDirectColor);

  // No alternate screen: what the program shows stays in the terminal when
  // it ends. curses has switched to it on the first update; switch back and
  // make sure that neither switch is sent again.
  refresh();
  writeToTerminal(capability("rmcup"));
  for (const char* name : {"smcup", "rmcup"}) {
    char* s = tigetstr(name);
    if (isCapabilityString(s)) s[0] = '\0';
  }
  clearok(curscr, TRUE);

  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0);
  setCursor(false);
}

CursesScreen::~CursesScreen() {
  if (!left_) endwin();
}

void CursesScreen::start(const TerminalHints& hints, const TerminalCaps& caps) {
  std::optional<CompiledDescription> own;
  if (depth_ == ColorDepth::TrueColor && !hints.terminfoDirectColor) {
    const std::string setaf = trueColorCapability(capability("setaf"), true);
    const std::string setab = trueColorCapability(capability("setab"), false);
    if (!setaf.empty() && !setab.empty()) {
      own = CompiledDescription::compile(trueColorSource(hints.term, setaf, setab));
    }
  }
  // The description set up to be read goes: curses reads its own.
  del_curterm(cur_term);
  if (own) term_.reset(own->newTerm());
  if (!term_) {
    // The terminal's own description, with its own colour numbers.
    if (depth_ == ColorDepth::TrueColor && !hints.terminfoDirectColor) {
      depth_ = caps.indexedColors;
    }
    term_.reset(newterm(nullptr, stdout, stdin));
  }
}

void CursesScreen::setUpColors(bool directColor) {
  colors_ = 0;
  colorPairs_ = false;
  if (!has_colors()) return;
  start_color();
  // With the terminal's default colours known to curses, leaving curses
  // does not wipe the bottom line (row 25 of a terminal of 25 rows) to paint
  // it in those colours.
  use_default_colors();
  colors_ = COLORS;
  if (COLOR_PAIRS < 17) return;
  for (int c = 0; c < 16; ++c) {
    if (depth_ == ColorDepth::TrueColor) {
      init_extended_pair(kBlackPair + c, trueTextColor(c, directColor),
                         trueTextColor(0, directColor));
    } else {
      init_pair(static_cast<short>(kBlackPair + c), textColor(c, colors_).index,
                backgroundColor(colors_));
    }
  }
  colorPairs_ = true;
  // The margins around the emulated screen are black too.
  cchar_t blank;
  const wchar_t space[] = {L' ', L'\0'};
  setcchar(&blank, space, A_NORMAL, kBlackPair, nullptr);
  wbkgrndset(stdscr, &blank);
}

TerminalShape CursesScreen::shape() const { return {LINES, COLS, colors_, colorPairs_}; }

bool CursesScreen::followSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  // resize_term, not resizeterm: no KEY_RESIZE is queued behind our back.
  resize_term(ws.ws_row, ws.ws_col);
  return true;
}

void CursesScreen::setCursor(bool visible) {
  const Cursor want = visible ? Cursor::Visible : Cursor::Hidden;
  if (cursor_ == want) return;
  // After another program had the terminal, curses' own idea of the cursor
  // may be stale, and it sends nothing for a state it thinks is shown.
  if (cursor_ == Cursor::Unknown) curs_set(visible ? 0 : 1);
  curs_set(visible ? 1 : 0);
  cursor_ = want;
}

void CursesScreen::leave() {
  def_prog_mode();
  endwin();
  left_ = true;
}

void CursesScreen::enter() {
  reset_prog_mode();
  left_ = false;
  // The other program may have left the keypad in its normal mode, and
  // curses does not know.
  writeToTerminal(capability("smkx"));
  cursor_ = Cursor::Unknown;
}

void CursesScreen::redrawAll() { clearok(curscr, TRUE); }

}  // namespace terminal
