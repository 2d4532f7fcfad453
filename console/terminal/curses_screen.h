// curses on the player's terminal, for as long as this lives: the screen
// started in the colours decided for the terminal (on a description of the
// program's own where 24-bit colour needs one), the program's mode (raw
// keys, no echo, Enter as 13, the keypad's keys), the PC's 16 colours as
// pairs on black, no alternate screen, the cursor, the size, and the pad
// that keys are read from. Whose the terminal is, and lending it, is the
// terminal session's.
#pragma once

#include <memory>

#include "console/terminal/frame_renderer.h"
#include "console/terminal/terminal_caps.h"

// The curses types, declared here so that users of the screen do not get
// the curses macros.
struct screen;
struct _win_st;

namespace terminal {

class CursesScreen {
 public:
  // Starts curses on the description that readDescription set up, which
  // gave `hints`; throws std::runtime_error when curses cannot start.
  CursesScreen(const TerminalHints& hints, const TerminalCaps& caps);
  // Leaves curses (see `leave`) if it was not left, and frees it.
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Whether the terminal's character set is UTF-8.
  bool utf8() const { return utf8_; }
  TerminalShape shape() const;
  // The colours the PC's 16 are drawn in: the decided ones, or those of
  // the description's own numbers where no description with 24-bit colour
  // could be made.
  ColorDepth colors() const { return depth_; }
  // The pad that keys are read from (reading never refreshes).
  ::_win_st* input() const { return input_.get(); }

  // Takes the terminal's size as it is now if it changed; true when it did.
  bool followSize();
  void setCursor(bool visible);

  // The terminal in its normal mode for another program (curses keeps the
  // program's mode to come back to), and back in the program's mode after
  // it: the keypad in its mode, and the cursor as curses no longer knows it.
  void leave();
  void enter();
  // The next refresh draws every cell, whatever curses thinks is shown.
  void redrawAll();

 private:
  struct ScreenDeleter {
    void operator()(::screen* s) const;
  };
  struct WindowDeleter {
    void operator()(::_win_st* w) const;
  };

  // curses on the description that the colours need.
  void start(const TerminalHints& hints, const TerminalCaps& caps);
  void setUpColors(bool directColor);

  std::unique_ptr<::screen, ScreenDeleter> term_;
  std::unique_ptr<::_win_st, WindowDeleter> input_;
  bool left_ = false;
  bool utf8_ = false;
  ColorDepth depth_ = ColorDepth::Colors8;
  int colors_ = 0;
  bool colorPairs_ = false;
  enum class Cursor { Unknown, Hidden, Visible };
  Cursor cursor_ = Cursor::Unknown;
};

}  // namespace terminal
