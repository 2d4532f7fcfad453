// The emulated text screen as terminal cells: where the 80x25 screen stands
// in the terminal, which cells to write for a new frame, and the notice that
// replaces a screen the terminal is too small for. No curses: the terminal
// session writes what this works out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/terminal/glyphs.h"

namespace terminal {

// What the terminal can show.
struct TerminalShape {
  int rows = 0;
  int cols = 0;
  int colors = 0;           // the terminal's number of colours
  bool colorPairs = false;  // whether the PC's 16 colours have pairs of their own
};

// Colour pair 1 + c is PC colour c on black.
inline constexpr short kBlackPair = 1;

// One character cell to write, 0-based in the terminal.
struct TerminalCell {
  int row = 0;
  int col = 0;
  wchar_t ch = L' ';
  short pair = 0;  // 0: the terminal's default colours
  bool bold = false;
  bool blink = false;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// What to do to the terminal for one frame.
struct TextPaint {
  bool clear = false;  // erase the whole terminal first
  std::vector<TerminalCell> cells;
  int cursorRow = 0;  // 0-based terminal position
  int cursorCol = 0;
  bool cursorVisible = false;
};

// Breaks a code page 437 text into lines of at most `width` characters at
// blanks (a word longer than the width is cut).
std::vector<std::string> wrapWords(std::string_view text, int width);

class FrameRenderer {
 public:
  explicit FrameRenderer(const GlyphTable& glyphs) : glyphs_(glyphs) {}

  void setShape(const TerminalShape& shape);
  const TerminalShape& shape() const { return shape_; }
  // Whether the 80x25 screen fits.
  bool fits() const { return shape_.rows >= console::kRows && shape_.cols >= console::kCols; }
  // The terminal position of the screen's row 1, column 1.
  int top() const { return top_; }
  int left() const { return left_; }
  // The terminal row just below the emulated screen.
  int rowBelow() const { return top_ + console::kRows; }
  // The terminal row after the last one of `screen` that shows anything (or
  // the cursor's row if that is lower), where the shell's prompt goes.
  int rowBelowLastUse(const console::Screen& screen) const;
  // The terminal position of the screen's cursor.
  int cursorRow(const console::Screen& screen) const;
  int cursorCol(const console::Screen& screen) const;

  // The text frame `screen`: every cell when `shown` is null, otherwise only
  // the cells that differ from it.
  TextPaint paintText(const console::Screen& screen, const console::Screen* shown) const;
  // The notice asking for a larger window, centred.
  TextPaint paintNotice() const;

  // A PC cell as the terminal draws it at a terminal position.
  TerminalCell cell(int row, int col, console::Cell pc) const;

 private:
  GlyphTable glyphs_;
  TerminalShape shape_;
  int top_ = 0;
  int left_ = 0;
};

}  // namespace terminal
