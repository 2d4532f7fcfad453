#include "console/window/host/screenshot_path.h"

#include <fstream>
#include <sstream>

namespace window {

std::string picturesDirFromUserDirs(std::string_view userDirs, const std::string& home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  std::string found;
  std::istringstream lines{std::string(userDirs)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(kKey)) continue;
    const std::size_t end = line.find('"', kKey.size());
    if (end == std::string::npos) continue;
    std::string value = line.substr(kKey.size(), end - kKey.size());
    if (value.starts_with("$HOME")) value.replace(0, 5, home);
    // A pictures directory that is the home directory itself means none.
    if (value.starts_with("/") && value != home && value != home + "/") found = value;
  }
  return found;
}

std::string picturesDir(const std::function<const char*(const char*)>& getenv) {
  const char* homeVar = getenv("HOME");
  const std::string home = homeVar && *homeVar ? homeVar : "/tmp";
  const char* config = getenv("XDG_CONFIG_HOME");
  const std::string configDir = config && *config ? config : home + "/.config";
  std::ifstream in(configDir + "/user-dirs.dirs");
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    std::string dir = picturesDirFromUserDirs(text.str(), home);
    if (!dir.empty()) return dir;
  }
  return home + "/Pictures";
}

std::string screenshotFile(const std::string& dir, const std::string& stamp,
                           const std::function<bool(const std::string&)>& exists) {
  const std::string base = dir + "/ossin-grillikoju-" + stamp;
  std::string name = base + ".png";
  for (int n = 2; exists(name); ++n) name = base + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace window
