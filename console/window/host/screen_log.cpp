/*
 * Writes a text snapshot of the screen for each presented frame; the path is read once, at
 * construction, and an empty one switches the log off.
 */
#include "console/window/host/screen_log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "console/cp437.h"

namespace window {

ScreenLog::ScreenLog() {
  if (const char* path = std::getenv("GRILLI_WINDOW_SCREEN_LOG"); path && *path) path_ = path;
}

void ScreenLog::framePresented(const console::Screen& screen) {
  if (path_.empty()) return;
  ++frames_;
  std::string text = "mode " + std::to_string(static_cast<int>(screen.mode)) + "\n";
  for (int row = 1; row <= console::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= console::kCols; ++col)
      line += cp437::glyphUtf8(screen.at(row, col).ch);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  text += "frames " + std::to_string(frames_) + "\n";
  const std::string temporary = path_ + ".new";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the rename puts it in place.
  std::ofstream(temporary, std::ios::binary) << text;
  std::rename(temporary.c_str(), path_.c_str());
}

}  // namespace window
