/*
 * Turns a PC screen into a list of terminal cells and a cursor position, without touching the
 * terminal. setShape comes first: it fixes the centring offsets that the painting and cursor
 * methods add to the screen's 1-based positions to get 0-based terminal ones. paintText and
 * paintNotice both build their cells through cell(), which picks glyph, pair and bold for the
 * current shape.
 */
#include "console/terminal/frame_renderer.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/terminal/terminal_colors.h"
#include "language/catalogue.h"

namespace terminal {

namespace {

// The notice shown instead of a garbled screen, in code page 437.
// TRANSLATORS: shown in a terminal smaller than the game's 80 x 25 characters,
// each wrapped at the terminal's width.
constexpr std::string_view kTooSmall = MSG("Ikkuna on liian pieni pelille.");
constexpr std::string_view kEnlarge = MSG("Suurenna ikkuna vähintään 80 x 25 merkin kokoiseksi.");

}  // namespace

std::vector<std::string> wrapWords(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  // At least 1, or the cutting loop below would never shorten a word.
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end + 1;
    // With width 5, "ab abcdefg" gives "ab", "abcde" and "fg"; the remainder is never empty and
    // can share its line with the next word.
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

void FrameRenderer::setShape(const TerminalShape& shape) {
  shape_ = shape;
  // 30 terminal rows give top 2; a terminal that is too small gives 0, not a negative offset.
  top_ = std::max(0, (shape_.rows - console::kRows) / 2);
  left_ = std::max(0, (shape_.cols - console::kCols) / 2);
}

int FrameRenderer::rowBelowLastUse(const console::Screen& screen) const {
  if (screen.mode != console::ScreenMode::Text) return rowBelow();
  // A cursor in column 1 has its row free for the prompt. The scan goes from the bottom up and
  // stops here, as higher rows cannot change the result.
  int next = screen.cursorCol > 1 ? screen.cursorRow + 1 : screen.cursorRow;
  for (int row = console::kRows; row >= next; --row) {
    bool used = false;
    for (int col = 1; col <= console::kCols && !used; ++col) {
      const std::uint8_t ch = screen.at(row, col).ch;
      used = !cp437::showsBlank(ch);
    }
    if (used) {
      next = row + 1;
      break;
    }
  }
  return top_ + next - 1;
}

int FrameRenderer::cursorRow(const console::Screen& screen) const {
  return top_ + std::clamp(screen.cursorRow, 1, console::kRows) - 1;
}

int FrameRenderer::cursorCol(const console::Screen& screen) const {
  // The cursor past the end of a row is drawn in column 80.
  return left_ + std::clamp(screen.cursorCol, 1, console::kCols) - 1;
}

TerminalCell FrameRenderer::cell(int row, int col, console::Cell pc) const {
  TerminalCell out;
  out.row = row;
  out.col = col;
  out.ch = glyphs_.at(pc.ch);
  const int fg = pc.color & console::kForegroundMask;
  // Without pairs the background is lost and bold alone marks colours 8 to 15.
  if (shape_.colorPairs) {
    out.pair = static_cast<short>(kBlackPair + fg);
    out.bold = textColor(fg, shape_.colors).bold;
  } else {
    out.bold = fg >= 8;
  }
  out.blink = pc.blinks();
  return out;
}

TextPaint FrameRenderer::paintText(const console::Screen& screen,
                                   const console::Screen* shown) const {
  TextPaint paint;
  paint.clear = shown == nullptr;
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= console::kCols; ++c) {
      const console::Cell pc = screen.at(r, c);
      // Only PC cells are compared, not their terminal positions, so after a change of shape
      // `shown` must be null.
      if (shown == nullptr || !(pc == shown->at(r, c)))
        paint.cells.push_back(cell(top_ + r - 1, left_ + c - 1, pc));
    }
  }
  paint.cursorRow = cursorRow(screen);
  paint.cursorCol = cursorCol(screen);
  paint.cursorVisible = screen.cursorVisible;
  return paint;
}

TextPaint FrameRenderer::paintNotice() const {
  TextPaint paint;
  paint.clear = true;
  std::vector<std::string> lines = wrapWords(language::tr(kTooSmall), shape_.cols);
  for (std::string& l : wrapWords(language::tr(kEnlarge), shape_.cols)) {
    lines.push_back(std::move(l));
  }
  const int first = std::max(0, (shape_.rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = first + static_cast<int>(i);
    // More lines than rows start at row 0 and lose their end.
    if (y >= shape_.rows) break;
    const int x = std::max(0, (shape_.cols - static_cast<int>(lines[i].size())) / 2);
    // One byte is one cell in code page 437, so size() is also the width on screen.
    for (std::size_t k = 0; k < lines[i].size() && x + static_cast<int>(k) < shape_.cols; ++k) {
      paint.cells.push_back(
          cell(y, x + static_cast<int>(k), {static_cast<std::uint8_t>(lines[i][k]), 7}));
    }
  }
  return paint;
}

}  // namespace terminal
