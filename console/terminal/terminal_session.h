// The player's terminal for the life of a program: taking it into the
// program's mode, lending it to another program and taking it back, and
// giving it back for good, on every way out. It tells the signal guard (which
// the platform's native services hold) how to give the terminal back, so that
// even a fatal signal does.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/system/quiet_stderr.h"
#include "console/system/signal_guard.h"
#include "console/terminal/frame_renderer.h"
#include "console/terminal/terminal_caps.h"

// The curses types, declared here so that users of the session do not get
// the curses macros.
struct screen;
struct _win_st;

namespace terminal {

class TerminalSession {
 public:
  // Whose the terminal is.
  enum class Hold { Holding, Lent, Closed };

  // Takes the terminal on standard input and output; throws
  // std::runtime_error, leaving the terminal untouched, when it cannot be
  // used. `guard` is told how to give the terminal back; `hints`: what the
  // environment says of the terminal, for the colours.
  explicit TerminalSession(sys::SignalGuard& guard, TerminalHints hints = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  Hold hold() const { return hold_; }
  bool holding() const { return hold_ == Hold::Holding; }
  // Whether the terminal's character set is UTF-8.
  bool utf8() const { return utf8_; }
  TerminalShape shape() const;
  // The hints with what the terminal's description adds, and the colours
  // the PC's 16 are drawn in.
  const TerminalHints& hints() const { return hints_; }
  ColorDepth colorDepth() const { return depth_; }
  // The curses pad that keys are read from (reading never refreshes).
  ::_win_st* input() const { return input_.get(); }

  // Takes the terminal's size as it is now if it changed; true when it did.
  bool followSize();
  // Sets the bytes that the signal guard writes, with the cursor going to
  // terminal row `rowBelow`.
  void setRestoreRow(int rowBelow);

  void setCursor(bool visible);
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
  struct ScreenDeleter {
    void operator()(::screen* s) const;
  };
  struct WindowDeleter {
    void operator()(::_win_st* w) const;
  };

  void start();
  // What the description of TERM (set up, not yet in curses) says.
  void readDescription();
  // curses on the terminal, with the description of the program's own where
  // the PC's colours need it.
  void startCurses();
  void setUpColors();

  sys::SignalGuard& guard_;
  sys::QuietStderr quietStderr_{true};
  std::unique_ptr<::screen, ScreenDeleter> term_;
  std::unique_ptr<::_win_st, WindowDeleter> input_;
  Hold hold_ = Hold::Closed;
  bool utf8_ = false;
  TerminalHints hints_;
  ColorDepth depth_ = ColorDepth::Colors8;
  int colors_ = 0;
  bool colorPairs_ = false;
  enum class Cursor { Unknown, Hidden, Visible };
  Cursor cursor_ = Cursor::Unknown;
  int restoreRow_ = 0;
};

// A terminal capability string without its padding, or "".
std::string capability(const char* name);
// The cursor movement to a terminal position, 0-based.
std::string cursorTo(int row, int col);

}  // namespace terminal
