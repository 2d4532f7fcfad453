#include "console/window/host/screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "console/render/png_file.h"
#include "console/window/host/screenshot_path.h"

namespace window {

namespace {

bool makeDirectories(const std::string& dir) {
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at == dir.size() || dir[at] == '/') {
      const std::string part = dir.substr(0, at);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

Screenshot saveScreenshot(const console::Screen& screen, render::BlinkPhase phase) {
  render::Frame unscaled;
  render::renderScreen(screen, phase, unscaled);
  const std::string dir = picturesDir([](const char* name) { return std::getenv(name); });
  Screenshot shot;
  shot.file = screenshotFile(
      dir, timeStamp(), [](const std::string& path) { return access(path.c_str(), F_OK) == 0; });
  shot.saved = makeDirectories(dir) && render::writePng(shot.file, unscaled);
  return shot;
}

}  // namespace window
