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
    if (value.starts_with("$HOME")) {
      if (home.empty()) continue;  // no home to put in
      value.replace(0, 5, home);
    }
    // A pictures directory that is the home directory itself means none.
    if (value.starts_with("/") && value != home && value != home + "/") found = value;
  }
  return found;
}

std::string picturesDir(const std::function<const char*(const char*)>& getenv) {
  const auto variable = [&getenv](const char* name) {
    const char* value = getenv(name);
    return std::string(value ? value : "");
  };
  // A home that is no absolute path is none: the pictures would land
  // wherever the program happens to run.
  std::string home = variable("HOME");
  if (!home.starts_with("/")) home.clear();
  // The environment names the directory first, as the desktop's own
  // programs read it.
  if (std::string named = variable("XDG_PICTURES_DIR");
      named.starts_with("/") && named != home && named != home + "/") {
    return named;
  }
  std::string configDir = variable("XDG_CONFIG_HOME");
  if (!configDir.starts_with("/")) configDir = home.empty() ? "" : home + "/.config";
  if (!configDir.empty()) {
    if (std::ifstream in(configDir + "/user-dirs.dirs"); in) {
      std::stringstream text;
      text << in.rdbuf();
      if (std::string dir = picturesDirFromUserDirs(text.str(), home); !dir.empty()) return dir;
    }
  }
  return home.empty() ? "" : home + "/Pictures";
}

std::string screenshotFile(const std::string& dir, const std::string& stamp,
                           const std::function<bool(const std::string&)>& exists) {
  const std::string base = dir + "/ossin-grillikoju-" + stamp;
  std::string name = base + ".png";
  for (int n = 2; exists(name); ++n) name = base + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace window
