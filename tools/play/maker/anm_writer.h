// Writes frames of a canvas as an animation file: the first frame in full,
// every later one as the runs of cells that changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/play/maker/canvas.h"

namespace maker {

class AnmWriter {
 public:
  explicit AnmWriter(std::string_view title);
  // Adds the canvas as the next frame, shown for `millis`.
  void frame(const Canvas& canvas, int millis);
  const std::string& text() const { return out_; }

 private:
  void writeRun(int row, int col, int color, const std::string& bytes);
  std::string out_;
  std::optional<Canvas> previous_;
};

}  // namespace maker
