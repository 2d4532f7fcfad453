#include "console/terminal/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "console/screen.h"
#include "console/system/write_all.h"
#include "console/terminal/terminal_colors.h"
#include "console/terminal/true_color_description.h"

// term.h defines these as macros over the terminal description; the names
// are wanted as plain words here.
#undef columns
#undef lines

namespace terminal {

namespace {

// The colour count of a description whose colour numbers are 24-bit values.
constexpr int kDirectColors = 1 << 24;

bool validString(const char* s) { return s != nullptr && s != reinterpret_cast<const char*>(-1); }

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

// What the terminal shows is the player's business alone: a write that
// fails has nowhere to be reported.
void send(std::string_view bytes) { (void)sys::writeAll(STDOUT_FILENO, bytes); }

}  // namespace

std::string capability(const char* name) {
  char* s = tigetstr(name);
  return validString(s) ? withoutPadding(s) : std::string();
}

std::string cursorTo(int row, int col) {
  const std::string cup = capability("cup");
  return cup.empty() ? std::string() : withoutPadding(tiparm(cup.c_str(), row, col));
}

void TerminalSession::ScreenDeleter::operator()(::screen* s) const { delscreen(s); }
void TerminalSession::WindowDeleter::operator()(::_win_st* w) const { delwin(w); }

TerminalSession::TerminalSession(sys::SignalGuard& guard, TerminalHints hints)
    : guard_(guard), hints_(std::move(hints)) {
  guard_.saveTerminalMode();
  start();
}

TerminalSession::~TerminalSession() { close(restoreRow_); }

void TerminalSession::start() {
  // The terminal's description is looked up first on its own: a failed
  // newterm would leave its half-made screen behind.
  // The size comes from the terminal itself: LINES and COLUMNS left in the
  // environment by a shell or a parent would put the screen off the window.
  use_env(FALSE);
  use_tioctl(TRUE);
  int lookup = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &lookup) != OK) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("päätteen tyyppiä ei tunneta: ") +
                             (type ? type : "(TERM puuttuu)"));
  }
  // The screen is drawn by moving the cursor to each cell; a terminal that
  // cannot (TERM=dumb) would show nothing of it.
  if (capability("cup").empty()) {
    del_curterm(cur_term);
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("pääte ei osaa siirtää kohdistinta: ") +
                             (type ? type : "(TERM puuttuu)"));
  }
  readDescription();
  startCurses();
  if (!term_) throw std::runtime_error("päätettä ei saada käyttöön");
  set_term(term_.get());
  guard_.setHolding(true);  // from the first change of mode on
  raw();                    // Ctrl+C arrives as a key, in order with the others
  noecho();
  nonl();  // Enter gives 13
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  // Keys waiting must not cut a screen update short.
  typeahead(-1);
  input_.reset(newpad(1, 1));
  keypad(input_.get(), TRUE);
  nodelay(input_.get(), TRUE);
  setUpColors();

  // No alternate screen: what the program shows stays in the terminal when
  // it ends. curses has switched to it on the first update; switch back and
  // make sure that neither switch is sent again.
  refresh();
  send(capability("rmcup"));
  for (const char* name : {"smcup", "rmcup"}) {
    char* s = tigetstr(name);
    if (validString(s)) s[0] = '\0';
  }
  clearok(curscr, TRUE);

  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0);

  cursor_ = Cursor::Unknown;
  setCursor(false);
  hold_ = Hold::Holding;
}

void TerminalSession::readDescription() {
  hints_.terminfoColors = std::max(tigetnum("colors"), 0);
  // Direct colour: the RGB capability (a flag, a number or a string), or a
  // colour count that only 24-bit values reach.
  hints_.terminfoDirectColor = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 ||
                               validString(tigetstr("RGB")) ||
                               hints_.terminfoColors >= kDirectColors;
  depth_ = detectCaps(hints_, std::nullopt).colors;
}

void TerminalSession::startCurses() {
  std::optional<CompiledDescription> own;
  if (depth_ == ColorDepth::TrueColor && !hints_.terminfoDirectColor) {
    const std::string setaf = trueColorCapability(capability("setaf"), true);
    const std::string setab = trueColorCapability(capability("setab"), false);
    if (!setaf.empty() && !setab.empty()) {
      own = CompiledDescription::compile(trueColorSource(hints_.term, setaf, setab));
    }
  }
  del_curterm(cur_term);
  if (own) {
    // Only curses reads the directory, and only now: programs started later
    // get the environment as it was.
    const char* before = std::getenv("TERMINFO");
    const std::string saved = before ? before : "";
    setenv("TERMINFO", own->directory().c_str(), 1);
    term_.reset(newterm(kTrueColorTermName, stdout, stdin));
    if (before) {
      setenv("TERMINFO", saved.c_str(), 1);
    } else {
      unsetenv("TERMINFO");
    }
  }
  if (!term_) {
    // The terminal's own description, and its 256, 16 or 8 colours.
    if (depth_ == ColorDepth::TrueColor && !hints_.terminfoDirectColor) {
      TerminalHints indexed = hints_;
      indexed.colorTerm.clear();
      depth_ = detectCaps(indexed, std::nullopt).colors;
    }
    term_.reset(newterm(nullptr, stdout, stdin));
  }
}

void TerminalSession::setUpColors() {
  colors_ = 0;
  colorPairs_ = false;
  if (!has_colors()) return;
  const bool direct = hints_.terminfoDirectColor;
  start_color();
  // With the terminal's default colours known to curses, leaving curses
  // does not wipe the bottom line (row 25 of a terminal of 25 rows) to paint
  // it in those colours.
  use_default_colors();
  colors_ = COLORS;
  if (COLOR_PAIRS < 17) return;
  for (int c = 0; c < 16; ++c) {
    if (depth_ == ColorDepth::TrueColor) {
      init_extended_pair(kBlackPair + c, trueTextColor(c, direct), trueTextColor(0, direct));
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

TerminalShape TerminalSession::shape() const { return {LINES, COLS, colors_, colorPairs_}; }

bool TerminalSession::followSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  // resize_term, not resizeterm: no KEY_RESIZE is queued behind our back.
  resize_term(ws.ws_row, ws.ws_col);
  return true;
}

void TerminalSession::setRestoreRow(int rowBelow) {
  restoreRow_ = rowBelow;
  std::string seq = capability("sgr0") + capability("cnorm") + capability("rmkx");
  seq += cursorTo(std::min(rowBelow, LINES - 1), 0);
  if (rowBelow >= LINES) seq += "\r\n";
  guard_.setRestoreSequence(seq);
}

void TerminalSession::setCursor(bool visible) {
  const Cursor want = visible ? Cursor::Visible : Cursor::Hidden;
  if (cursor_ == want) return;
  // After another program had the terminal, curses' own idea of the cursor
  // may be stale, and it sends nothing for a state it thinks is shown.
  if (cursor_ == Cursor::Unknown) curs_set(visible ? 0 : 1);
  curs_set(visible ? 1 : 0);
  cursor_ = want;
}

void TerminalSession::resumeMode() {
  if (hold_ != Hold::Holding) return;
  reset_prog_mode();
  send(capability("smkx"));
  cursor_ = Cursor::Unknown;
  clearok(curscr, TRUE);
}

void TerminalSession::lend(int row, int col) {
  if (hold_ != Hold::Holding) return;
  def_prog_mode();
  endwin();
  if (row >= 0) send(cursorTo(row, col));
  send(capability("cnorm"));
  quietStderr_.show();
  guard_.setHolding(false);
  hold_ = Hold::Lent;
}

void TerminalSession::takeBack() {
  if (hold_ != Hold::Lent) return;
  quietStderr_.hide();
  hold_ = Hold::Holding;
  guard_.setHolding(true);
  // The size may have changed while the other program ran.
  guard_.takeResize();
  followSize();
  reset_prog_mode();
  // The other program may have left the keypad in its normal mode, and
  // curses does not know.
  send(capability("smkx"));
  cursor_ = Cursor::Unknown;
}

void TerminalSession::close(int row) {
  if (hold_ == Hold::Closed) return;
  if (hold_ == Hold::Lent) takeBack();
  setCursor(true);
  endwin();
  send(cursorTo(std::min(row, LINES - 1), 0));
  if (row >= LINES) send("\r\n");
  guard_.setHolding(false);
  input_.reset();
  term_.reset();
  quietStderr_.show();
  hold_ = Hold::Closed;
}

}  // namespace terminal
