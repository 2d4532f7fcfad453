/*
 * Moves the terminal between Holding, Lent and Closed, and keeps curses, stderr and the signal
 * guard in step. Construction ends in Holding, lend and takeBack switch to Lent and back, and
 * close, which the destructor also runs, ends in Closed for good. Those three return at once when
 * the state does not fit.
 */
#include "console/terminal/terminal_session.h"

#include <algorithm>
#include <string>

#include "console/terminal/terminal_description.h"

namespace terminal {

TerminalSession::TerminalSession(sys::SignalGuard& guard, const TerminalHints& hints,
                                 const TerminalCaps& caps)
    : guard_(guard) {
  guard_.saveTerminalMode();
  // From the first change of mode on, a signal gives the terminal back.
  guard_.setHolding(true);
  try {
    screen_ = std::make_unique<CursesScreen>(hints, caps);
  } catch (...) {
    // The destructor does not run after a throwing constructor, so the guard is released here.
    guard_.setHolding(false);
    throw;
  }
  hold_ = Hold::Holding;
}

TerminalSession::~TerminalSession() { close(restoreRow_); }

std::string TerminalSession::toRowStart(int row, int rows) {
  // With 25 rows, row 24 is reached directly; row 25 becomes row 24 plus a line end, which scrolls
  // up a fresh line.
  std::string out = cursorTo(std::min(row, rows - 1), 0);
  if (row >= rows) out += "\r\n";
  return out;
}

void TerminalSession::setRestoreRow(int rowBelow) {
  restoreRow_ = rowBelow;
  // Needs screen_, so it must not be called after close.
  guard_.setRestoreSequence(capability("sgr0") + capability("cnorm") + capability("rmkx") +
                            toRowStart(rowBelow, screen_->shape().rows));
}

void TerminalSession::resumeMode() {
  if (hold_ != Hold::Holding) return;
  screen_->enter();
  screen_->redrawAll();
}

void TerminalSession::lend(int row, int col) {
  if (hold_ != Hold::Holding) return;
  screen_->leave();
  if (row >= 0) writeToTerminal(cursorTo(row, col));
  writeToTerminal(capability("cnorm"));
  quietStderr_.show();
  // Released only after curses has left, so a signal before that still restores the terminal.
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
  screen_->followSize();
  screen_->enter();
}

void TerminalSession::close(int row) {
  if (hold_ == Hold::Closed) return;
  if (hold_ == Hold::Lent) takeBack();
  screen_->setCursor(true);
  screen_->leave();
  writeToTerminal(toRowStart(row, screen_->shape().rows));
  guard_.setHolding(false);
  screen_.reset();
  quietStderr_.show();
  hold_ = Hold::Closed;
}

}  // namespace terminal
