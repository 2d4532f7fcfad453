// What the window shows, as text, for the end-to-end tests: with
// GRILLI_WINDOW_SCREEN_LOG naming a file, the host rewrites that file (in one
// rename) whenever it has presented a new frame from a program: a line
// "mode N", the 25 rows in UTF-8 without trailing blanks, and a line
// "frames N" with the count of frames presented. Without the variable it
// does nothing.
#pragma once

#include <string>

#include "console/screen.h"

namespace window {

class ScreenLog {
 public:
  ScreenLog();
  void framePresented(const console::Screen& screen);

 private:
  std::string path_;
  long frames_ = 0;
};

}  // namespace window
