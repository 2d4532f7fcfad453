// F12's screenshot: the screen as the window shows it, unscaled, saved as a
// PNG file in the user's pictures directory (see screenshot_path.h).
#pragma once

#include <string>

#include "console/render/render.h"
#include "console/screen.h"

namespace window {

struct Screenshot {
  bool saved = false;
  bool nowhere = false;  // no pictures directory to save in
  std::string file;      // the file, or the directory it could not go in
};

// Saves `screen` as it shows in `phase`, making the directory when needed.
Screenshot saveScreenshot(const console::Screen& screen, render::BlinkPhase phase);

// Saves `frame` in `dir` (none when empty) under a name for `stamp`. The file
// is always a new one: a name that is taken, even by a link, is passed by, and
// no link is followed to it. It is readable by others (0644, less what the
// umask takes) only in a directory that is the user's own and that no one
// else may write in, else by the user alone (0600). A directory that is a
// link is followed only when the link is the user's own (or the system's).
Screenshot writeScreenshot(std::string dir, const std::string& stamp, const render::Frame& frame);

}  // namespace window
