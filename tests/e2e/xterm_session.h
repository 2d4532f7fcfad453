// A real xterm for end-to-end tests of what only pixels show (24-bit colour,
// sixel images): an X server of the test's own (Xvfb), one xterm in it
// running a command, keys through xdotool and screenshots through
// ImageMagick's import.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class XvfbDisplay;

// An RGB screenshot.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The programs a session needs.
inline const std::vector<std::string> kXtermTools = {"Xvfb", "xterm", "xdotool", "import"};

class XtermSession {
 public:
  struct Options {
    std::vector<std::string> xtermArgs;  // e.g. "-ti", "vt340"
    std::string env;                     // NAME=value words for the command
  };
  // The xterm: 80x25 cells of the 10x20 font at the root window's top left,
  // no borders, so that cell (row, col) is at pixel (col * 10, row * 20).
  static constexpr int kCellWidth = 10;
  static constexpr int kCellHeight = 20;
  static constexpr double kWaitSeconds = 30;

  XtermSession(const std::string& shellCommand, const Options& options);
  ~XtermSession();
  XtermSession(const XtermSession&) = delete;
  XtermSession& operator=(const XtermSession&) = delete;

  // Whether the xterm's window is there; if not, why.
  bool started() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // xdotool key names ("a", "Return").
  void key(const std::string& name) const;
  // The window's first `cols` x `rows` cells (the 80x25 area by default).
  Image screenshot(int cols = 80, int rows = 25) const;
  // A new size of the window, in cells.
  void resize(int cols, int rows) const;
  // Waits until the predicate holds for a screenshot of the first `cols` x
  // `rows` cells and the screen has stopped changing; that screenshot, or
  // nothing after `timeoutSeconds`. The limit is for a loaded machine, where
  // a sixel image can take seconds to arrive and be drawn.
  template <typename Predicate>
  std::optional<Image> waitFor(Predicate predicate, double timeoutSeconds = kWaitSeconds,
                               int cols = 80, int rows = 25) const;
  bool running() const;

 private:
  static constexpr int kStartSeconds = 30;
  std::optional<Image> pollScreenshot(const std::function<bool(const Image&)>& predicate,
                                      double timeoutSeconds, int cols, int rows) const;
  std::unique_ptr<XvfbDisplay> display_;
  mutable pid_t xterm_ = -1;
  std::string failure_;
};

template <typename Predicate>
std::optional<Image> XtermSession::waitFor(Predicate predicate, double timeoutSeconds, int cols,
                                           int rows) const {
  return pollScreenshot(predicate, timeoutSeconds, cols, rows);
}

}  // namespace e2e
