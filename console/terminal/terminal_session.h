// Whose the player's terminal is, for the life of a program: the program's
// (curses on it), another program's for a while (lent, and taken back), or
// nobody's once it has been given back for good, on every way out. It tells
// the signal guard (which the platform's native services hold) how to give
// the terminal back, so that even a fatal signal does.
#pragma once

#include <memory>

#include "console/system/quiet_stderr.h"
#include "console/system/signal_guard.h"
#include "console/terminal/curses_screen.h"
#include "console/terminal/terminal_caps.h"

namespace terminal {

class TerminalSession {
 public:
  enum class Hold { Holding, Lent, Closed };

  // Takes the terminal on standard input and output with curses in the
  // colours `caps` decided, on the description that readDescription set up
  // and that gave `hints`; throws std::runtime_error, leaving the terminal
  // untouched, when it cannot be used. `guard` is told how to give the
  // terminal back.
  TerminalSession(sys::SignalGuard& guard, const TerminalHints& hints, const TerminalCaps& caps);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  Hold hold() const { return hold_; }
  bool holding() const { return hold_ == Hold::Holding; }
  // curses on the terminal, until the session is closed.
  CursesScreen& screen() { return *screen_; }
  const CursesScreen& screen() const { return *screen_; }

  // Sets the bytes that the signal guard writes, with the cursor going to
  // terminal row `rowBelow`.
  void setRestoreRow(int rowBelow);
  // Puts the terminal back into the program's mode after someone else had it
  // (a stop and continue): mode, keypad, cursor, and a full redraw to come.
  void resumeMode();

  // Lends the terminal to another program: its normal mode, the cursor
  // visible at `row`, `col` (0-based terminal position) or, with row -1,
  // where curses leaves it.
  void lend(int row, int col);
  // Takes it back after the other program; the caller redraws everything.
  void takeBack();
  // Gives the terminal back for good with the cursor at the start of
  // terminal row `row` (a line end when it is below the terminal).
  void close(int row);

 private:
  // The cursor to the start of row `row`, or below the last one.
  static std::string toRowStart(int row, int rows);

  sys::SignalGuard& guard_;
  sys::QuietStderr quietStderr_{true};
  std::unique_ptr<CursesScreen> screen_;
  Hold hold_ = Hold::Closed;
  int restoreRow_ = 0;
};

}  // namespace terminal
