#include "tests/e2e/xterm_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/e2e/x_display.h"
#include "tests/support/tool_process.h"

namespace e2e {

namespace {

// The xterm holds none of the test's descriptors, and its standard ones go
// nowhere.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const grilli::test::ChildFd devNull("/dev/null", O_RDWR);
  sys::ProcessStart start = grilli::test::toolStart(argv);
  start.env = sys::environmentWith(env);
  start.stdinFd = start.stdoutFd = start.stderrFd = devNull.get();
  start.closeOthers = true;
  return grilli::test::startTool(start);
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A binary PPM (P6) as ImageMagick writes it.
Image parsePpm(const std::string& data) {
  Image image;
  std::istringstream in(data);
  std::string magic;
  int maxValue = 0;
  in >> magic >> image.width >> image.height >> maxValue;
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return {};
  in.get();  // the one blank after the header
  const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 3;
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  if (data.size() < start + size) return {};
  image.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(start),
                   data.begin() + static_cast<std::ptrdiff_t>(start + size));
  return image;
}

}  // namespace

XtermSession::XtermSession(const std::string& shellCommand, const Options& options) {
  // A display that stays up when its last client leaves: one that reset
  // then would be gone for an xterm slow to start on a loaded machine, when
  // an xdotool call looking for its window had come and gone first.
  try {
    display_ = std::make_unique<XvfbDisplay>();
  } catch (const std::exception& e) {
    failure_ = e.what();
    return;
  }
  const std::string& display = display_->name();

  // The 10x20 font in its Unicode encoding, which has the block glyphs.
  std::vector<std::string> argv = {"xterm", "-display", display, "-geometry", "80x25+0+0", "-fn",
                                   "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso10646-1",
                                   "-b", "0", "-bw", "0",
                                   // xterm's VT340 has 16 colour registers unless told otherwise.
                                   "-xrm", "XTerm*numColorRegisters: 256"};
  argv.insert(argv.end(), options.xtermArgs.begin(), options.xtermArgs.end());
  argv.insert(argv.end(), {"-e", "sh", "-c", "exec env " + options.env + " " + shellCommand});
  try {
    xterm_ = spawn(argv, {"DISPLAY=" + display});
  } catch (const std::exception& e) {
    failure_ = e.what();
    return;
  }
  // A loaded machine may take long to start an xterm; one that has ended
  // will never show a window.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
  for (;;) {
    if (!running()) {
      failure_ = "xterm ended before its window appeared";
      return;
    }
    if (!runCommand({"env", "DISPLAY=" + display, "xdotool", "search", "--class", "xterm"})
             .out.empty()) {
      break;
    }
    if (std::chrono::steady_clock::now() > end) {
      failure_ = "no xterm window after " + std::to_string(kStartSeconds) + " s";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Keys go where the pointer is: there is no window manager to give focus.
  runCommand({"env", "DISPLAY=" + display, "xdotool", "mousemove", "400", "250"});
}

XtermSession::~XtermSession() { stop(xterm_); }

void XtermSession::key(const std::string& name) const {
  runCommand({"env", "DISPLAY=" + display_->name(), "xdotool", "key", name});
}

Image XtermSession::screenshot(int cols, int rows) const {
  const std::string size =
      std::to_string(cols * kCellWidth) + "x" + std::to_string(rows * kCellHeight) + "+0+0";
  return parsePpm(runCommand({"import", "-display", display_->name(), "-window", "root", "-crop",
                              size, "+repage", "-depth", "8", "ppm:-"})
                      .out);
}

void XtermSession::resize(int cols, int rows) const {
  runCommand({"env", "DISPLAY=" + display_->name(), "xdotool", "search", "--class", "xterm",
              "windowsize", std::to_string(cols * kCellWidth), std::to_string(rows * kCellHeight)});
}

bool XtermSession::running() const {
  if (xterm_ > 0 && waitpid(xterm_, nullptr, WNOHANG) == xterm_) xterm_ = -1;  // reaped
  return xterm_ > 0;
}

std::optional<Image> XtermSession::pollScreenshot(
    const std::function<bool(const Image&)>& predicate, double timeoutSeconds, int cols,
    int rows) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // xterm draws a large sixel image in pieces, and may be halfway through
  // when the picture first looks right: the screen must also be the same in
  // the next screenshot.
  Image previous;
  for (;;) {
    Image image = screenshot(cols, rows);
    if (image.width > 0 && predicate(image)) {
      if (image.rgb == previous.rgb) return image;
      previous = std::move(image);
    } else {
      previous = {};
    }
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

}  // namespace e2e
