#include "terminal_platform.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "cp437.h"
#include "graphics_view.h"
#include "processes.h"
#include "terminal_colors.h"
#include "terminal_guard.h"

// term.h defines these as macros over the terminal description; the names
// are wanted as plain words here.
#undef columns
#undef lines
#undef bell

namespace terminal {

namespace {

using namespace cp437::literals;

constexpr int kBlackPair = 1;  // pair 1 + c is PC colour c on black

// The notice shown instead of a garbled screen, in code page 437.
constexpr auto kTooSmall = "Ikkuna on liian pieni pelille."_cp;
constexpr auto kEnlarge = "Suurenna ikkuna vähintään 80 x 25 merkin kokoiseksi."_cp;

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

std::string capability(const char* name) {
  char* s = tigetstr(name);
  return validString(s) ? withoutPadding(s) : std::string();
}

// The cursor movement to a terminal position, 0-based.
std::string cursorTo(int row, int col) {
  const std::string cup = capability("cup");
  return cup.empty() ? std::string() : withoutPadding(tiparm(cup.c_str(), row, col));
}

void writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool sameFrame(const console::Screen& a, const console::Screen& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == console::ScreenMode::Text) {
    // Cells are two bytes without padding: one memcmp per poll of a busy loop.
    static_assert(sizeof(console::Cell) == 2);
    return a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol &&
           a.cursorVisible == b.cursorVisible &&
           std::memcmp(a.cells.data(), b.cells.data(), sizeof a.cells) == 0;
  }
  if (a.mode == console::ScreenMode::Graphics320x200) return a.video == b.video && a.dac == b.dac;
  return true;
}

// Breaks a code page 437 text into lines of at most `width` characters at
// blanks (a word longer than the width is cut).
std::vector<std::string> wrapWords(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end + 1;
    while (word.size() > w) {
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.emplace_back(word.substr(0, w));
      word.remove_prefix(w);
    }
    if (!line.empty() && line.size() + 1 + word.size() > w)
      lines.push_back(std::move(line)), line.clear();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

TerminalPlatform::TerminalPlatform()
    : latest_(std::make_unique<console::Screen>()), shown_(std::make_unique<console::Screen>()) {
  ownDir_ = executableDirectory();
  guard::saveTerminalMode();
  // Only the character type: number formatting stays the program's own.
  std::setlocale(LC_CTYPE, "");
  {
    // ALSA and SDL talk on stderr while the audio device is looked for;
    // none of it is the player's business.
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
    speaker_ = std::make_unique<Speaker>();
    if (saved >= 0) dup2(saved, STDERR_FILENO);
    for (int fd : {saved, devNull}) {
      if (fd >= 0) ::close(fd);
    }
  }
  // Anything written to the terminal's stderr later would write over the
  // screen.
  hideStderr();
  guard::install();
  try {
    startCurses();
  } catch (...) {
    speaker_.reset();
    showStderr();
    guard::uninstall();
    throw;
  }
}

TerminalPlatform::~TerminalPlatform() { close(); }

void TerminalPlatform::startCurses() {
  // The terminal's description is looked up first on its own: a failed
  // newterm would leave its half-made screen behind.
  int lookup = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &lookup) != OK) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("päätteen tyyppiä ei tunneta: ") +
                             (type ? type : "(TERM puuttuu)"));
  }
  del_curterm(cur_term);
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) throw std::runtime_error("päätettä ei saada käyttöön");
  set_term(term_);
  takeSize();
  guard::setHolding(true);  // from the first change of mode on
  raw();                    // Ctrl+C arrives as a key, in order with the others
  noecho();
  nonl();  // Enter gives 13
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  // Keys waiting must not cut a screen update short.
  typeahead(-1);
  input_ = newpad(1, 1);
  keypad(input_, TRUE);
  nodelay(input_, TRUE);
  setUpKeys();
  setUpColors();

  // No alternate screen: what the program shows stays in the terminal when
  // it ends. curses has switched to it on the first update; switch back and
  // make sure that neither switch is sent again.
  refresh();
  const std::string rmcup = capability("rmcup");
  writeAll(STDOUT_FILENO, rmcup);
  for (const char* name : {"smcup", "rmcup"}) {
    char* s = tigetstr(name);
    if (validString(s)) s[0] = '\0';
  }
  clearok(curscr, TRUE);

  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0);
  glyphs_.emplace([utf8](char32_t cp) { return utf8 || localeCanEncode(cp); });

  cursorState_ = -1;
  setCursor(false);
  hold_ = Hold::Holding;
}

void TerminalPlatform::setUpColors() {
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
  const short background = backgroundColor(colors_);
  for (int c = 0; c < 16; ++c) {
    init_pair(static_cast<short>(kBlackPair + c), textColor(c, colors_).index, background);
  }
  colorPairs_ = true;
  // The margins around the emulated screen are black too.
  cchar_t blank;
  const wchar_t space[] = {L' ', L'\0'};
  setcchar(&blank, space, A_NORMAL, kBlackPair, nullptr);
  wbkgrndset(stdscr, &blank);
}

void TerminalPlatform::setUpKeys() {
  // Sequences that terminals send whatever their description says, so that
  // a TERM that does not quite match still gives the keys.
  static const struct {
    const char* seq;
    int code;
  } kCommon[] = {
      {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},
      {"\033[8~", KEY_END},    {"\033[H", KEY_HOME},    {"\033[F", KEY_END},
      {"\033OH", KEY_HOME},    {"\033OF", KEY_END},     {"\033[2~", KEY_IC},
      {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
      {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
  };
  for (const auto& k : kCommon) {
    if (key_defined(k.seq) == 0) define_key(k.seq, k.code);
  }
  // Ctrl with the cursor keys has codes only at run time.
  static const struct {
    const char* name;
    char scan;
  } kCtrl[] = {
      {"kUP5", static_cast<char>(0x8D)},
      {"kDN5", static_cast<char>(0x91)},
      {"kLFT5", 0x73},
      {"kRIT5", 0x74},
      {"kHOM5", 0x77},
      {"kEND5", 0x75},
      {"kPRV5", static_cast<char>(0x84)},
      {"kNXT5", 0x76},
      {"kIC5", static_cast<char>(0x92)},
      {"kDC5", static_cast<char>(0x93)},
  };
  std::map<int, char> extra;
  for (const auto& k : kCtrl) {
    char* s = tigetstr(k.name);
    if (!validString(s)) continue;
    const int code = key_defined(s);
    if (code > 0) extra[code] = k.scan;
  }
  keys_ = KeyTranslator(std::move(extra));
}

void TerminalPlatform::takeSize() {
  rows_ = LINES;
  cols_ = COLS;
  top_ = std::max(0, (rows_ - console::kRows) / 2);
  left_ = std::max(0, (cols_ - console::kCols) / 2);
  updateRestoreSequence();
}

int TerminalPlatform::rowBelow() const { return top_ + console::kRows; }

int TerminalPlatform::rowBelowLastUse() const {
  if (!latest_ || latest_->mode != console::ScreenMode::Text) return rowBelow();
  // The row after the last one that shows anything, or the cursor's row if
  // that is lower; 0-based in the terminal.
  int next = latest_->cursorCol > 1 ? latest_->cursorRow + 1 : latest_->cursorRow;
  for (int row = console::kRows; row >= next; --row) {
    bool used = false;
    for (int col = 1; col <= console::kCols && !used; ++col) {
      const std::uint8_t ch = latest_->at(row, col).ch;
      used = !cp437::showsBlank(ch);
    }
    if (used) {
      next = row + 1;
      break;
    }
  }
  return top_ + next - 1;
}

void TerminalPlatform::updateRestoreSequence() {
  std::string seq = capability("sgr0") + capability("cnorm") + capability("rmkx");
  const int below = rowBelow();
  seq += cursorTo(std::min(below, rows_ - 1), 0);
  if (below >= rows_) seq += "\r\n";
  guard::setRestoreSequence(seq);
}

void TerminalPlatform::hideStderr() {
  if (savedStderr_ >= 0 || !isatty(STDERR_FILENO)) return;
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull < 0) return;
  savedStderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (savedStderr_ >= 0) dup2(devNull, STDERR_FILENO);
  ::close(devNull);
}

void TerminalPlatform::showStderr() {
  if (savedStderr_ < 0) return;
  dup2(savedStderr_, STDERR_FILENO);
  ::close(savedStderr_);
  savedStderr_ = -1;
}

void TerminalPlatform::setCursor(bool visible) {
  const int want = visible ? 1 : 0;
  if (cursorState_ == want) return;
  curs_set(want);
  cursorState_ = want;
}

void TerminalPlatform::putCell(int y, int x, console::Cell cell) {
  const wchar_t text[] = {glyphs_->at(cell.ch), L'\0'};
  attr_t attrs = A_NORMAL;
  short pair = 0;
  const int fg = cell.color & 15;
  if (colorPairs_) {
    pair = static_cast<short>(kBlackPair + fg);
    if (textColor(fg, colors_).bold) attrs |= A_BOLD;
  } else if (fg >= 8) {
    attrs |= A_BOLD;
  }
  if (cell.color & 16) attrs |= A_BLINK;
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
}

void TerminalPlatform::drawText(bool full) {
  const console::Screen& s = *latest_;
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= console::kCols; ++c) {
      const console::Cell cell = s.at(r, c);
      if (full || !(cell == shown_->at(r, c))) putCell(top_ + r - 1, left_ + c - 1, cell);
    }
  }
  // The cursor past the end of a row is drawn in column 80.
  const int col = std::clamp(s.cursorCol, 1, console::kCols);
  const int row = std::clamp(s.cursorRow, 1, console::kRows);
  wmove(stdscr, top_ + row - 1, left_ + col - 1);
  setCursor(s.cursorVisible);
}

void TerminalPlatform::drawNotice() {
  werase(stdscr);
  clearok(curscr, TRUE);
  std::vector<std::string> lines = wrapWords(kTooSmall.view(), cols_);
  for (std::string& l : wrapWords(kEnlarge.view(), cols_)) lines.push_back(std::move(l));
  const int first = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = first + static_cast<int>(i);
    if (y >= rows_) break;
    const int x = std::max(0, (cols_ - static_cast<int>(lines[i].size())) / 2);
    for (std::size_t k = 0; k < lines[i].size() && x + static_cast<int>(k) < cols_; ++k) {
      putCell(y, x + static_cast<int>(k), {static_cast<std::uint8_t>(lines[i][k]), 7});
    }
  }
  setCursor(false);
  refresh();
  noticeShown_ = true;
}

void TerminalPlatform::draw() {
  if (hold_ != Hold::Holding || !haveLatest_) return;
  const console::Screen& s = *latest_;
  const bool tooSmall = rows_ < console::kRows || cols_ < console::kCols;
  if (s.mode == console::ScreenMode::Text && tooSmall) {
    if (!noticeShown_) drawNotice();
    shownValid_ = false;
    return;
  }
  const bool full = !shownValid_ || noticeShown_ || shown_->mode != s.mode;
  noticeShown_ = false;
  if (full) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  if (s.mode == console::ScreenMode::Text) {
    drawText(full);
  } else {
    drawGraphics(s, {rows_, cols_, colors_, static_cast<short>(colorPairs_ ? kBlackPair : 0)});
    setCursor(false);
  }
  refresh();
  *shown_ = s;
  shownValid_ = true;
}

void TerminalPlatform::present(const console::Screen& screen) {
  if (haveLatest_ && (shownValid_ || noticeShown_) && sameFrame(screen, *latest_)) return;
  *latest_ = screen;
  haveLatest_ = true;
  draw();
}

void TerminalPlatform::drain(std::vector<console::Key>& keys) {
  std::vector<RawInput> inputs;
  for (;;) {
    wint_t ch = 0;
    const int r = wget_wch(input_, &ch);
    if (r == ERR) break;
    if (r == KEY_CODE_YES && ch == KEY_RESIZE) {
      followSize();
      draw();
      continue;
    }
    inputs.push_back({r == KEY_CODE_YES, static_cast<int>(ch)});
  }
  if (!inputs.empty() && keys_.translate(inputs, keys)) breakPending_ = true;
}

void TerminalPlatform::followSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return;
  // resize_term, not resizeterm: no KEY_RESIZE is queued behind our back.
  resize_term(ws.ws_row, ws.ws_col);
  takeSize();
  shownValid_ = false;
  noticeShown_ = false;
}

void TerminalPlatform::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  if (hold_ != Hold::Holding) return;
  const std::size_t before = keys.size();
  const double deadline = monotonicSeconds() + maxSeconds;
  // curses holds no input between calls (each drain reads until there is
  // none), so the terminal's descriptor alone tells whether keys wait, and
  // an idle wait costs one system call.
  for (;;) {
    if (guard::takeResize()) {
      followSize();
      draw();
    }
    if (breakPending_ || guard::interruptPending()) return;
    const double left = deadline - monotonicSeconds();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ms = left > 0 ? static_cast<int>(std::ceil(left * 1000.0)) : 0;
    const int r = poll(&p, 1, ms);
    if (r == 0) return;
    if (r < 0) {
      if (errno != EINTR) return;
      continue;  // a signal: see above what it was
    }
    if (!(p.revents & POLLIN)) {
      // The terminal has gone; do not spin on it.
      if (left > 0) {
        const timespec rest{static_cast<time_t>(left),
                            static_cast<long>(std::fmod(left, 1.0) * 1e9)};
        nanosleep(&rest, nullptr);
      }
      return;
    }
    drain(keys);
    if (breakPending_ || keys.size() > before) return;
  }
}

bool TerminalPlatform::takeBreak() {
  const bool interrupted = guard::takeInterrupt();
  const bool pending = breakPending_;
  breakPending_ = false;
  return pending || interrupted;
}

double TerminalPlatform::monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double TerminalPlatform::secondsSinceMidnight() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  const time_t t = tv.tv_sec;
  localtime_r(&t, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(tv.tv_usec) * 1e-6;
}

void TerminalPlatform::playTone(int hertz, double seconds) { speaker_->play(hertz, seconds); }

void TerminalPlatform::bell() {
  if (hold_ == Hold::Holding) beep();
}

console::PrinterStatus TerminalPlatform::printerWrite(std::string_view bytes) {
  return printer_.write(bytes);
}

console::PrinterStatus TerminalPlatform::printerFinish() { return printer_.finish(); }

void TerminalPlatform::lend(int row, int col) {
  if (hold_ != Hold::Holding) return;
  def_prog_mode();
  endwin();
  if (row >= 0) writeAll(STDOUT_FILENO, cursorTo(row, col));
  writeAll(STDOUT_FILENO, capability("cnorm"));
  showStderr();
  guard::setHolding(false);
  hold_ = Hold::Lent;
}

void TerminalPlatform::takeBack() {
  if (hold_ != Hold::Lent) return;
  hideStderr();
  hold_ = Hold::Holding;
  guard::setHolding(true);
  // The size may have changed while the other program ran.
  guard::takeResize();
  followSize();
  reset_prog_mode();
  takeSize();
  cursorState_ = -1;
  shownValid_ = false;
  noticeShown_ = false;
  if (haveLatest_) {
    draw();
  } else {
    refresh();
  }
}

console::ShellStatus TerminalPlatform::runShell(std::string_view commandLine) {
  // The command's output starts where the emulated cursor stands.
  const console::Screen& s = *latest_;
  lend(top_ + std::clamp(s.cursorRow, 1, console::kRows) - 1,
       left_ + std::clamp(s.cursorCol, 1, console::kCols) - 1);
  const console::ShellStatus status = runShellCommand(commandLine, ownDir_);
  takeBack();
  return status;
}

console::ExecStatus TerminalPlatform::checkProgram(std::string_view file) {
  return checkExecutable(file);
}

console::ExecStatus TerminalPlatform::execProgram(std::string_view file) {
  const console::ExecStatus check = checkExecutable(file);
  if (check != console::ExecStatus::Ok) return check;
  // What was printed goes to the printer now: this program is over.
  if (printer_.pending()) printer_.finish();
  lend(-1, 0);
  speaker_->close();
  guard::uninstall();
  const console::ExecStatus status = execInPlace(file);
  guard::install();
  speaker_->open();
  takeBack();
  return status;
}

void TerminalPlatform::close() {
  if (hold_ == Hold::Closed) return;
  if (printer_.pending()) printer_.finish();
  if (hold_ == Hold::Lent) takeBack();
  draw();
  setCursor(true);
  endwin();
  // The shell's prompt comes below what the program left on the screen, so
  // nothing of it scrolls away (the credits keep rows 1 to 12).
  const int below = rowBelowLastUse();
  writeAll(STDOUT_FILENO, cursorTo(std::min(below, rows_ - 1), 0));
  if (below >= rows_) writeAll(STDOUT_FILENO, "\r\n");
  guard::setHolding(false);
  guard::uninstall();
  delwin(input_);
  input_ = nullptr;
  delscreen(term_);
  term_ = nullptr;
  // The last tone sounds to its end, as the PC's speaker went on after the
  // program (but no siren holds the prompt back for long).
  for (int i = 0; i < 300 && speaker_->queuedSeconds() > 0; ++i) usleep(10000);
  speaker_.reset();
  showStderr();
  hold_ = Hold::Closed;
}

}  // namespace terminal
