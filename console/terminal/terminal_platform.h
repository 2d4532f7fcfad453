// The emulated PC in the player's real terminal: the screen and the keys
// through ncursesw, the speaker through SDL2 audio, the printer through lp,
// the shell and exec of the system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glyphs.h"
#include "key_translator.h"
#include "platform.h"
#include "print_queue.h"
#include "speaker.h"

// The curses types, declared here so that users of the platform do not get
// the curses macros.
struct screen;
struct _win_st;

namespace terminal {

class TerminalPlatform final : public console::Platform {
 public:
  // Takes the terminal on standard input and output; throws
  // std::runtime_error when the terminal cannot be used.
  TerminalPlatform();
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  // Gives the terminal back for good: the last screen stays visible, the
  // cursor is shown on the line below it and the terminal's mode is what it
  // was before. Hands over what was printed. Safe to call more than once.
  void close();

  void present(const console::Screen& screen) override;
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override;
  bool takeBreak() override;
  double monotonicSeconds() override;
  double secondsSinceMidnight() override;
  void playTone(int hertz, double seconds) override;
  void bell() override;
  console::PrinterStatus printerWrite(std::string_view bytes) override;
  console::PrinterStatus printerFinish() override;
  console::ShellStatus runShell(std::string_view commandLine) override;
  console::ExecStatus checkProgram(std::string_view file) override;
  console::ExecStatus execProgram(std::string_view file) override;

 private:
  enum class Hold { Holding, Lent, Closed };

  void startCurses();
  void setUpColors();
  void setUpKeys();
  // Lends the terminal to another program: its normal mode, the cursor
  // visible at `row`, `col` (0-based terminal position) or, with row -1,
  // where curses leaves it.
  void lend(int row, int col);
  void takeBack();
  void takeSize();
  // Takes the terminal's size as it is now, if it changed.
  void followSize();
  void draw();
  void drawText(bool full);
  void drawNotice();
  void putCell(int y, int x, console::Cell cell);
  void setCursor(bool visible);
  void drain(std::vector<console::Key>& keys);
  void updateRestoreSequence();
  void hideStderr();
  void showStderr();
  // The terminal row just below the emulated screen, and whether a line end
  // is needed to get there.
  int rowBelow() const;
  int rowBelowLastUse() const;

  std::string ownDir_;
  std::unique_ptr<Speaker> speaker_;
  PrintQueue printer_;
  KeyTranslator keys_;
  std::optional<GlyphTable> glyphs_;
  ::screen* term_ = nullptr;
  ::_win_st* input_ = nullptr;  // a pad: reading keys never refreshes
  Hold hold_ = Hold::Closed;

  std::unique_ptr<console::Screen> latest_;
  std::unique_ptr<console::Screen> shown_;
  bool haveLatest_ = false;
  bool shownValid_ = false;  // the terminal shows exactly *shown_
  bool noticeShown_ = false;
  int cursorState_ = -1;  // -1 unknown, 0 hidden, 1 visible

  int colors_ = 0;
  bool colorPairs_ = false;
  int rows_ = 0;
  int cols_ = 0;
  int top_ = 0;
  int left_ = 0;

  bool breakPending_ = false;
  int savedStderr_ = -1;
};

}  // namespace terminal
