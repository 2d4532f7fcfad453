#include "console/terminal/graphics_view.h"

#include <curses.h>

#include <cstdint>
#include <unordered_map>

#include "console/terminal/glyphs.h"
#include "console/terminal/picture_cells.h"

namespace terminal {

namespace {

// The upper half block stands for all block characters: a locale that has
// one has them all.
constexpr char32_t kUpperHalfBlock = 0x2580;

// Colour pairs for the picture's (foreground, background) combinations,
// given out afresh for each frame above the text colours' pairs. Every cell
// is drawn again in each frame, so reusing a number from the frame before
// cannot leave a cell in a wrong colour.
class PicturePairs {
 public:
  explicit PicturePairs(int first) : next_(first), last_(first) {}

  int pair(int fg, int bg) {
    // Colour numbers are 24-bit values in a description with direct colour.
    const std::int64_t key = (static_cast<std::int64_t>(fg) << 32) | static_cast<std::uint32_t>(bg);
    if (const auto it = pairs_.find(key); it != pairs_.end()) return it->second;
    // A terminal with too few pairs for this picture gets the last one
    // again: some cells in a wrong colour, never an error.
    if (next_ >= COLOR_PAIRS || init_extended_pair(next_, fg, bg) == ERR) return last_;
    last_ = next_;
    pairs_.emplace(key, next_);
    return next_++;
  }

 private:
  std::unordered_map<std::int64_t, int> pairs_;
  int next_;
  int last_;
};

void putCell(int y, int x, char32_t ch, int pair) {
  cchar_t cc;
  const wchar_t text[] = {static_cast<wchar_t>(ch), L'\0'};
  // The pair goes through the extended argument, so pairs above 32767 work.
  setcchar(&cc, text, A_NORMAL, 0, &pair);
  mvwadd_wch(stdscr, y, x, &cc);
}

}  // namespace

void drawGraphics(const console::Screen& screen, const GraphicsTarget& target) {
  for (int y = 0; y < target.rows; ++y) {
    for (int x = 0; x < target.cols; ++x) putCell(y, x, L' ', target.blackPair);
  }
  // Without colour pairs there is only the black screen to show.
  if (screen.mode != console::ScreenMode::Graphics320x200 || target.blackPair == 0 ||
      !target.pictureInCells) {
    return;
  }
  const PictureCells picture = renderPicture(screen, target.rows, target.cols, target.colors,
                                             localeCanEncode(kUpperHalfBlock));
  // The text colours have the 16 pairs from the black one up.
  PicturePairs pairs(target.blackPair + 16);
  for (int y = 0; y < picture.rows; ++y) {
    for (int x = 0; x < picture.cols; ++x) {
      const PictureCell& cell = picture.at(y, x);
      putCell(picture.top + y, picture.left + x, cell.ch, pairs.pair(cell.fg, cell.bg));
    }
  }
}

}  // namespace terminal
