/*
 * Builds the text of an animation in one growing string, frame by frame. Each canvas is compared
 * cell by cell with a copy of the one before, changed stretches of a row are written as text
 * commands, and a show closes the frame. The copy is then replaced, so frames must be added in
 * playing order.
 */
#include "tools/play/maker/anm_writer.h"

#include "console/cp437.h"
#include "console/screen.h"

namespace maker {

AnmWriter::AnmWriter(std::string_view title) { out_ = "ANM 1\n# " + std::string(title) + "\n"; }

void AnmWriter::writeRun(int row, int col, int color, const std::string& bytes) {
  out_ += "text " + std::to_string(row) + " " + std::to_string(col) + " " + std::to_string(color) +
          " " + cp437::toUtf8(bytes) + "\n";
}

void AnmWriter::frame(const Canvas& canvas, int millis) {
  const bool first = !previous_;
  if (first) {
    out_ += "clear\n";
    // A new canvas is all blanks, just as the clear leaves the screen, so even the first frame
    // writes only its non-blank cells.
    previous_.emplace();
  }
  for (int row = 1; row <= console::kRows; ++row) {
    // A run is a stretch of changed cells whose visible glyphs share one
    // colour; a blank fits into any run.
    int runCol = 0;
    int runColor = -1;
    std::string bytes;
    auto flush = [&] {
      // runColor is still -1 when a run holds only blanks, which erase old glyphs; their colour
      // does not matter.
      if (!bytes.empty()) writeRun(row, runCol, runColor < 0 ? 7 : runColor, bytes);
      bytes.clear();
      runColor = -1;
    };
    for (int col = 1; col <= console::kCols; ++col) {
      const Cell now = canvas.at(row, col);
      if (now == previous_->at(row, col)) {
        flush();
        continue;
      }
      const bool blank = now.ch == ' ';
      if (!bytes.empty() && !blank && runColor >= 0 && runColor != now.color) flush();
      if (bytes.empty()) runCol = col;
      if (!blank) runColor = now.color;
      bytes += static_cast<char>(now.ch);
    }
    flush();
  }
  out_ += "show " + std::to_string(millis) + "\n";
  *previous_ = canvas;
}

}  // namespace maker
