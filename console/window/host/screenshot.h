// F12's screenshot: the screen as the window shows it, unscaled, saved as a
// PNG file in the user's pictures directory (see screenshot_path.h).
#pragma once

#include <string>

#include "console/render/render.h"
#include "console/screen.h"

namespace window {

struct Screenshot {
  bool saved = false;
  std::string file;
};

// Saves `screen` as it shows in `phase`, making the directory when needed.
Screenshot saveScreenshot(const console::Screen& screen, render::BlinkPhase phase);

}  // namespace window
