#include "console/web/web_platform.h"

#include <algorithm>
#include <vector>

#include "console/cp437.h"
#include "console/web/dom_keys.h"
#include "console/web/inserted_text.h"
#include "console/web/page_bridge.h"
#include "console/web/page_seam.h"

namespace web {

namespace {

// The page holds as many keys for the machine as its type-ahead buffer keeps.
static_assert(seam::kQueuedKeys == console::kTypeAheadKeys);

// The VGA's vertical refresh paces the blink and the cursor.
using render::kVgaFramesPerSecond;
// A browser's timer wake costs many times a kernel's, so a machine that has
// shown the same screen this long with no tone sounding is idle: its short
// polls sleep up to kIdleWakeSeconds (a key still wakes it at once). An
// animation's next frame after a long hold may come that much later, which
// is within two ticks of the clock that paces it.
constexpr double kIdleAfterSeconds = 1.0;
constexpr double kIdleWakeSeconds = 0.1;
// A browser's timer may fire a little early; a wait that has less than this
// left returns instead of sleeping again (the console's own loops look at the
// clock themselves).
constexpr double kTimerSlackSeconds = 0.002;

}  // namespace

WebPlatform::WebPlatform() : latest_(std::make_unique<console::Screen>()) {}

void WebPlatform::draw() {
  drawn_ = true;
  page::showCursor(latest_->cursorCol, latest_->cursorRow, latest_->cursorVisible);
  if (!render::screenBlinks(*latest_)) {
    // A screen that does not blink looks the same in every phase.
    render::renderScreen(*latest_, render::BlinkPhase{}, frame_);
    page::showFrame(frame_.rgba.data(), frame_.width, frame_.height);
    return;
  }
  // Each picture once, and the cycle of them on the frame counter: the page
  // blinks by itself while the machine sleeps.
  const render::BlinkCycle cycle = render::blinkCycle(*latest_);
  std::vector<int> pictures;
  for (const render::BlinkPhase& phase : cycle.steps) {
    const int picture = render::blinkPicture(phase);
    if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) {
      render::renderScreen(*latest_, phase, frame_);
      page::keepPhase(picture, frame_.rgba.data(), frame_.width, frame_.height);
    }
    pictures.push_back(picture);
  }
  page::startBlink(kVgaFramesPerSecond, static_cast<int>(cycle.stepFrames), pictures.data(),
                   static_cast<int>(pictures.size()));
}

void WebPlatform::present(const console::Screen& screen) {
  if (drawn_ && console::sameVisibleScreen(screen, *latest_)) return;
  *latest_ = screen;
  changedSeconds_ = monotonicSeconds();
  readerText_.screenChanged();
  draw();
}

bool WebPlatform::takeKeys(std::vector<console::Key>& keys) {
  char key[seam::kKeyNameBytes];
  char code[seam::kKeyNameBytes];
  bool any = false;
  // A batch at a time, no more than the machine's buffer keeps: the rest
  // waits in the page for the next collect.
  for (int modifiers; keys.size() < console::kTypeAheadKeys &&
                      (modifiers = page::takeKeyEvent(key, sizeof key, code, sizeof code)) >= 0;) {
    if ((modifiers & (seam::kText | seam::kErase)) != 0) {
      const std::vector<PcKey> typed =
          (modifiers & seam::kErase) != 0 ? eraseInsertedText(key) : translateInsertedText(key);
      for (const PcKey& pc : typed) keys.push_back(pc.key);
      any = any || !typed.empty();
      continue;
    }
    const DomKey event{key, code, (modifiers & seam::kCtrl) != 0, (modifiers & seam::kAlt) != 0,
                       (modifiers & seam::kShift) != 0};
    PcKey pc = translateDomKey(event);
    if (pc.kind == PcKey::Kind::Break) {
      breakPending_ = true;
      return true;
    }
    if (pc.kind == PcKey::Kind::Key) {
      keys.push_back(std::move(pc.key));
      any = true;
    }
  }
  return any;
}

bool WebPlatform::idle() {
  const double now = monotonicSeconds();
  return now - changedSeconds_ >= kIdleAfterSeconds && now >= toneEndSeconds_;
}

void WebPlatform::showText(const std::optional<ScreenReaderText::Update>& update) {
  if (update) page::showText(update->text.c_str(), update->news.c_str(), update->picture);
}

void WebPlatform::programsEnded(int status) {
  if (drawn_ && render::showCursorAfterLastProgram(*latest_)) draw();
  showText(readerText_.updateNow(*latest_));
  page::programsEnded(status);
}

void WebPlatform::collectKeys(double maxSeconds, std::vector<console::Key>& keys) {
  if (takeKeys(keys) || maxSeconds <= 0) return;
  // The program waits: the page's text follows a screen that has settled.
  showText(readerText_.update(*latest_, monotonicSeconds() - changedSeconds_));
  if (idle()) maxSeconds = std::max(maxSeconds, kIdleWakeSeconds);
  const double deadline = monotonicSeconds() + maxSeconds;
  for (;;) {
    double wait = deadline - monotonicSeconds();
    if (wait <= kTimerSlackSeconds) return;
    wait = std::min(wait, readerText_.secondsToSettle(monotonicSeconds() - changedSeconds_));
    page::waitForKeyEvent(wait * 1000.0);
    if (takeKeys(keys)) return;
    showText(readerText_.update(*latest_, monotonicSeconds() - changedSeconds_));
  }
}

bool WebPlatform::takeBreak() {
  // The page's events arrive only while the machine waits, and every wait
  // takes them, so a Break is never left behind in the page.
  const bool b = breakPending_;
  breakPending_ = false;
  return b;
}

double WebPlatform::monotonicSeconds() { return page::nowMs() / 1000.0; }

double WebPlatform::secondsSinceMidnight() { return page::secondsSinceMidnight(); }

void WebPlatform::playTone(int hertz, double seconds) {
  toneEndSeconds_ = std::max(toneEndSeconds_, monotonicSeconds()) + seconds;
  page::playTone(hertz, seconds);
}

void WebPlatform::bell() { page::bell(); }

console::PrinterStatus WebPlatform::printerWrite(std::string_view bytes) {
  printed_ += bytes;
  return console::PrinterStatus::Ok;
}

console::PrinterStatus WebPlatform::printerFinish() {
  if (printed_.empty()) return console::PrinterStatus::Ok;
  const std::string text = cp437::printerUtf8(printed_);
  printed_.clear();
  return page::openReport(text.c_str()) ? console::PrinterStatus::Ok
                                        : console::PrinterStatus::OtherFailure;
}

}  // namespace web
