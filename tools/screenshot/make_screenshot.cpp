// Writes the screenshot of the AppStream metainfo: the status screen of a
// fresh game as the VGA shows it, rendered to a PNG file given as the only
// argument. The game runs on a platform of this program's own that lets it go
// to its first wait for a key and stops it there; the clock stands still at
// noon, so the mood and the weather drawn are the same in every build.
#include <cstdio>
#include <optional>
#include <string>

#include "console.h"
#include "platform.h"
#include "png_file.h"
#include "render.h"
#include "screens.h"

namespace {

// Thrown at the first wait for a key: the screen is ready.
struct ScreenReady {};

class FirstWaitPlatform : public console::Platform {
 public:
  const std::optional<console::Screen>& screen() const { return screen_; }

  void present(const console::Screen& screen) override { screen_ = screen; }
  void collectKeys(double, std::vector<console::Key>&) override { throw ScreenReady{}; }
  bool takeBreak() override { return false; }
  double monotonicSeconds() override { return 0; }
  double secondsSinceMidnight() override { return kNoon; }
  void playTone(int, double) override {}
  void bell() override {}
  console::PrinterStatus printerWrite(std::string_view) override {
    return console::PrinterStatus::NotReady;
  }
  console::PrinterStatus printerFinish() override { return console::PrinterStatus::NotReady; }
  console::ShellStatus runShell(std::string_view) override { return console::ShellStatus::Ran; }
  console::ExecStatus checkProgram(std::string_view) override {
    return console::ExecStatus::NotFound;
  }
  console::ExecStatus execProgram(std::string_view) override {
    return console::ExecStatus::NotFound;
  }

 private:
  static constexpr double kNoon = 12 * 3600.0;
  std::optional<console::Screen> screen_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  FirstWaitPlatform platform;
  try {
    console::Console con(platform, {game::kKeski.moduleName});
    game::runGame(con, game::kKeski);
  } catch (const ScreenReady&) {
  }
  if (!platform.screen()) {
    std::fprintf(stderr, "%s: the game showed nothing before it waited\n", argv[0]);
    return 1;
  }
  render::Frame frame;
  render::renderScreen(*platform.screen(), render::BlinkPhase{}, frame);
  if (!render::writePng(argv[1], frame)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
