#include "console/terminal/terminal_platform.h"

#include <curses.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "console/system/clock.h"
#include "console/terminal/graphics_view.h"
#include "console/terminal/key_tables.h"
#include "console/terminal/terminal_caps.h"
#include "console/terminal/terminal_description.h"
#include "console/terminal/terminal_query.h"

// curses defines bell as a function of its own; the name is wanted as the
// platform's.
#undef bell

namespace terminal {

TerminalPlatform::TerminalPlatform() {
  // Only the character type: number formatting stays the program's own.
  std::setlocale(LC_CTYPE, "");
  // The device opens on the speaker's own thread when a tone first comes:
  // the program starts without waiting for it.
  speaker_ = std::make_unique<audio::SpeakerWorker>([] { return sys::monotonicSeconds(); });
  startTerminal();
  const bool utf8 = session_->screen().utf8();
  renderer_.emplace(GlyphTable([utf8](char32_t cp) { return utf8 || localeCanEncode(cp); }));
  takeShape();
}

TerminalPlatform::~TerminalPlatform() { close(); }

void TerminalPlatform::startTerminal() {
  const TerminalHints hints = hintsFromEnvironment(std::getenv);
  // The queries go out before curses reads the terminal, so that the
  // answers are read here and never become keys.
  std::optional<TerminalAnswers> answers;
  if (needsQuery(hints, windowCellSize().known())) {
    if (const auto bytes = askTerminal(STDIN_FILENO, STDOUT_FILENO, terminalQuery(),
                                       kQueryTimeLimitSeconds, answerComplete)) {
      answers = parseAnswers(*bytes);
    }
    // What comes of the answer after the wait is no key, however it is cut.
    if (!answers || !answers->deviceAttributes) sequences_.awaitAnswer();
  }
  // What the terminal can do, decided once from the environment, its
  // description and its answers.
  const TerminalHints described = readDescription(hints);
  const TerminalCaps caps = detectCaps(described, answers);
  session_ = std::make_unique<TerminalSession>(signals(), described, caps);
  keys_ = setUpKeyTables();
  picture_.emplace(caps.picture, answers ? answers->cell : CellSize{});
  // The programs this one starts (the game after the launcher, the
  // animation player) show the picture the same way without asking again.
  setenv(kGraphicsVariable, std::string(protocolName(caps.picture)).c_str(), 1);
  // Keys typed while the terminal was being asked, and the start of a reply
  // that was cut off, whose rest comes with the keys.
  if (answers) {
    translate(rawInputsFromBytes(answers->other + answers->unfinished), services().waitingKeys());
  }
}

void TerminalPlatform::takeShape() {
  renderer_->setShape(session_->screen().shape());
  session_->setRestoreRow(renderer_->rowBelow());
}

void TerminalPlatform::paint(const TextPaint& p) {
  if (p.clear) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (const TerminalCell& c : p.cells) {
    const wchar_t text[] = {c.ch, L'\0'};
    attr_t attrs = A_NORMAL;
    if (c.bold) attrs |= A_BOLD;
    if (c.blink) attrs |= A_BLINK;
    cchar_t cc;
    setcchar(&cc, text, attrs, c.pair, nullptr);
    mvwadd_wch(stdscr, c.row, c.col, &cc);
  }
}

void TerminalPlatform::draw() {
  if (!session_->holding() || !shown_.anyFrame()) return;
  const console::Screen& s = shown_.latest();
  if (s.mode == console::ScreenMode::Text && !renderer_->fits()) {
    drawNotice();
    return;
  }
  const bool pictureKept =
      picture_->shown() && shown_.showsFrame() && console::sameVisibleScreen(s, shown_.drawn());
  if (pictureKept) return;
  const bool pixelsLeft = picture_->remove();
  const bool whole = !shown_.showsFrame() || shown_.drawn().mode != s.mode || pixelsLeft;
  if (s.mode == console::ScreenMode::Text) {
    drawText(s, whole);
  } else {
    drawPicture(s, whole);
  }
  refresh();
  shown_.drewLatest();
}

void TerminalPlatform::drawNotice() {
  if (shown_.showsNotice()) return;
  picture_->remove();
  paint(renderer_->paintNotice());
  session_->screen().setCursor(false);
  refresh();
  shown_.drewNotice();
}

void TerminalPlatform::drawText(const console::Screen& s, bool whole) {
  const TextPaint p = renderer_->paintText(s, whole ? nullptr : &shown_.drawn());
  paint(p);
  wmove(stdscr, p.cursorRow, p.cursorCol);
  session_->screen().setCursor(p.cursorVisible);
}

void TerminalPlatform::drawPicture(const console::Screen& s, bool whole) {
  if (whole) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  const TerminalShape shape = renderer_->shape();
  const bool image =
      s.mode == console::ScreenMode::Graphics320x200 && picture_->available() && renderer_->fits();
  drawGraphics(s, {shape.rows, shape.cols, shape.colors,
                   static_cast<short>(shape.colorPairs ? kBlackPair : 0), !image});
  session_->screen().setCursor(false);
  if (image) {
    // The image goes over the black cells once they are out.
    refresh();
    picture_->show(s, renderer_->top(), renderer_->left(), shape.rows);
  }
}

void TerminalPlatform::redrawAll() {
  shown_.disturbed();
  draw();
}

void TerminalPlatform::removePicture() {
  if (!picture_ || !picture_->remove() || !session_->holding()) return;
  // Sixel pixels go with a clear of the terminal.
  werase(stdscr);
  clearok(curscr, TRUE);
  refresh();
  shown_.disturbed();
}

void TerminalPlatform::present(const console::Screen& screen) {
  if (shown_.present(screen)) draw();
}

void TerminalPlatform::followSignals() {
  // Stopped and continued: the guard gave the terminal back before the stop,
  // and the shell may have changed it since.
  const bool continued = signals().takeContinued() && session_->holding();
  if (continued) session_->resumeMode();
  const bool resized = signals().takeResize() && session_->screen().followSize();
  if (resized) takeShape();
  if (continued || resized) redrawAll();
}

void TerminalPlatform::drain(std::vector<console::Key>& keys) {
  std::vector<RawInput> inputs;
  // Bytes, not wide characters: curses drops every byte after one that is
  // not UTF-8, where the assembler drops that byte alone.
  moreToRead_ = true;
  for (std::size_t n = 0; n < console::kTypeAheadKeys; ++n) {
    const int r = wgetch(session_->screen().input());
    if (r == ERR) {
      moreToRead_ = false;
      break;
    }
    if (r == KEY_RESIZE) {
      if (session_->screen().followSize()) {
        takeShape();
        shown_.disturbed();
      }
      draw();
      continue;
    }
    if (r >= KEY_MIN) {
      utf8_.keyCode(r, inputs);
    } else {
      utf8_.byte(static_cast<unsigned char>(r), inputs);
    }
  }
  // A paste larger than the buffer: what it cannot hold is lost, as a full
  // buffer loses the keys typed into it.
  const std::size_t had = keys.size();
  translate(inputs, keys);
  const std::size_t room = console::kTypeAheadKeys - std::min(had, console::kTypeAheadKeys);
  if (keys.size() - had > room) keys.resize(had + room);
}

std::optional<double> TerminalPlatform::nextLook() const {
  // At once when curses may still hold what it read ahead.
  if (moreToRead_) return 0.0;
  return sequences_.deadline();
}

void TerminalPlatform::translate(const std::vector<RawInput>& inputs,
                                 std::vector<console::Key>& keys) {
  const double now = sys::monotonicSeconds();
  // What waited too long for its rest is translated on its own: it has
  // nothing to do with what came after.
  if (keys_.translate(sequences_.expire(now), keys) ||
      keys_.translate(sequences_.join(inputs, now), keys)) {
    services().noteBreak();
  }
}

int TerminalPlatform::keyDescriptor() const { return STDIN_FILENO; }

void TerminalPlatform::playTone(int hertz, double seconds) { speaker_->play(hertz, seconds); }

void TerminalPlatform::bell() {
  if (session_->holding()) beep();
}

sys::WaitHooks TerminalPlatform::heldWait() {
  sys::WaitHooks hooks;
  if (!session_->holding()) return hooks;
  hooks.wakeFd = STDIN_FILENO;
  hooks.breakRequested = [this] {
    if (inputWaiting(STDIN_FILENO)) drain(services().waitingKeys());
    return services().breakWaiting();
  };
  return hooks;
}

void TerminalPlatform::takeBack() {
  session_->takeBack();
  takeShape();
  if (shown_.anyFrame()) {
    redrawAll();
  } else {
    refresh();
  }
}

void TerminalPlatform::lendToCommand() {
  removePicture();
  session_->lend(renderer_->cursorRow(shown_.latest()), renderer_->cursorCol(shown_.latest()));
}

sys::WaitHooks TerminalPlatform::commandWait() {
  // Only a terminal that has gone is looked for: its keys are the command's.
  sys::WaitHooks hooks;
  hooks.breakRequested = [this] {
    (void)inputWaiting(STDIN_FILENO);
    return signals().interruptPending();
  };
  return hooks;
}

sys::NativeServices::ExecSteps TerminalPlatform::execSteps() {
  return {[this] {
            removePicture();
            session_->lend(-1, 0);
            speaker_->release();
          },
          [this] { takeBack(); }};
}

void TerminalPlatform::close() {
  if (!session_ || session_->hold() == TerminalSession::Hold::Closed) return;
  // The keys this program read and did not take wait for the one that
  // started it; those that are still in the terminal wait there anyway.
  services().endProgram();
  if (session_->hold() == TerminalSession::Hold::Lent) takeBack();
  draw();
  // No image outlives the program: what is left is the black screen.
  removePicture();
  // The shell's prompt comes below what the program left on the screen, so
  // nothing of it scrolls away (the credits keep rows 1 to 12).
  session_->close(renderer_->rowBelowLastUse(shown_.latest()));
  // The last tone sounds to its end, as the PC's speaker went on after the
  // program (but no siren holds the prompt back for long).
  speaker_->drain(3.0);
  speaker_.reset();
}

}  // namespace terminal
