// Where F12 puts its pictures: the user's pictures directory of the desktop
// (XDG_PICTURES_DIR in the environment, else in ~/.config/user-dirs.dirs),
// else ~/Pictures.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace window {

// The pictures directory from the text of a user-dirs.dirs file, with $HOME
// put in; empty when the file does not name one (or names it under the home
// and `home` is empty).
std::string picturesDirFromUserDirs(std::string_view userDirs, const std::string& home);

// The pictures directory of this user, for the environment `getenv` gives;
// empty when there is none: no home, and no pictures directory named by an
// absolute path.
std::string picturesDir(const std::function<const char*(const char*)>& getenv);

// A file name in `dir` for a screenshot taken at `stamp` (for instance
// "20261222-190412"), the first of "-2", "-3", ... that `exists` does not know.
std::string screenshotFile(const std::string& dir, const std::string& stamp,
                           const std::function<bool(const std::string&)>& exists);

}  // namespace window
