#include "console/window/host/screenshot.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "console/render/png_file.h"
#include "console/window/host/screenshot_path.h"

namespace window {

namespace {

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The pictures directory, opened; -1 when it cannot be, or when it is a link
// that someone else made (which would put the pictures where they chose).
int openDirectory(const std::string& dir) {
  struct stat link {};
  if (lstat(dir.c_str(), &link) != 0) return -1;
  if (S_ISLNK(link.st_mode) && link.st_uid != geteuid() && link.st_uid != 0) return -1;
  return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Whether others may see the pictures: only in a directory of the user's own
// that no one else can put anything in.
mode_t fileMode(int dirFd) {
  struct stat st {};
  const bool own =
      fstat(dirFd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  return own ? 0644 : 0600;
}

// The most names tried before giving up on a directory full of them.
constexpr int kMostNames = 1000;

}  // namespace

Screenshot writeScreenshot(std::string dir, const std::string& stamp, const render::Frame& frame) {
  // "/x/" is "/x", and a link named so is looked at as the link it is.
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  Screenshot shot;
  shot.file = dir;
  if (dir.empty()) {
    shot.nowhere = true;
    return shot;
  }
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return shot;
  const int dirFd = openDirectory(dir);
  if (dirFd < 0) return shot;
  const mode_t mode = fileMode(dirFd);
  int fd = -1;
  int tries = 0;
  std::string name;
  // Creating the file is the test of whether its name is free, so that no
  // one can put a file or a link there in between.
  shot.file = screenshotFile(dir, stamp, [&](const std::string& path) {
    name = path.substr(dir.size() + 1);
    fd = openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return fd < 0 && errno == EEXIST && ++tries < kMostNames;
  });
  if (fd >= 0) {
    std::FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    shot.saved = render::writePng(file, frame);
    if (!shot.saved) unlinkat(dirFd, name.c_str(), 0);
  }
  close(dirFd);
  return shot;
}

Screenshot saveScreenshot(const console::Screen& screen, render::BlinkPhase phase) {
  render::Frame unscaled;
  render::renderScreen(screen, phase, unscaled);
  return writeScreenshot(picturesDir([](const char* name) { return std::getenv(name); }),
                         timeStamp(), unscaled);
}

}  // namespace window
