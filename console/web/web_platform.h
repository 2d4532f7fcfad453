// The machine in a web page: the screen on a canvas through the renderer,
// the keys from the page's keydown events, the speaker through Web Audio,
// the printer as a text page of its own. The waits sleep in the browser's
// event loop (the module is built with Asyncify), never spinning.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/platform.h"
#include "console/render/render.h"
#include "console/screen.h"
#include "console/web/screen_reader_text.h"

namespace web {

class WebPlatform : public console::Platform {
 public:
  WebPlatform();

  void present(const console::Screen& screen) override;
  void collectKeys(double maxSeconds, std::vector<console::Key>& keys) override;
  // Ctrl+Pause is the Break; Ctrl+C comes as the key.
  bool hasBreakKey() const override { return true; }
  bool takeBreak() override;
  double monotonicSeconds() override;
  double secondsSinceMidnight() override;
  void playTone(int hertz, double seconds) override;
  void bell() override;
  console::PrinterStatus printerWrite(std::string_view bytes) override;
  console::PrinterStatus printerFinish() override;
  // The host above this platform runs the programs; on its own the page has
  // no command interpreter and no other program files, as the defaults say.

  // The last program has ended with this status: the page keeps its screen
  // and its text.
  void programsEnded(int status);

 private:
  void draw();
  bool takeKeys(std::vector<console::Key>& keys);
  bool idle();
  void showText(const std::optional<ScreenReaderText::Update>& update);

  std::unique_ptr<console::Screen> latest_;
  bool drawn_ = false;
  double changedSeconds_ = 0;  // when the screen last changed
  double toneEndSeconds_ = 0;
  render::Frame frame_;
  bool breakPending_ = false;
  std::string printed_;
  ScreenReaderText readerText_;
};

}  // namespace web
