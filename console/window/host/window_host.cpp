#include "console/window/host/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/render/render.h"
#include "console/system/quiet_stderr.h"
#include "console/window/host/blink_schedule.h"
#include "console/window/host/host_keys.h"
#include "console/window/host/host_shutdown.h"
#include "console/window/host/program_link.h"
#include "console/window/host/screen_log.h"
#include "console/window/host/screenshot.h"
#include "console/window/host/timing_log.h"
#include "console/window/host/title_notices.h"
#include "console/window/host/tone_player.h"
#include "console/window/host/video_driver.h"
#include "console/window/host/window_view.h"
#include "console/window/host/x_wake_ups.h"
#include "language/catalogue.h"

namespace window {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kTitle[] = "Ossin Grillikoju";
constexpr char kWindowClass[] = "ossin-grillikoju";
// TRANSLATORS: the window's title once the game has ended, after
// "Ossin Grillikoju – ".
constexpr std::string_view kEnded = MSG("ohjelma päättyi, mikä tahansa näppäin sulkee");
constexpr auto kNoticeShown = std::chrono::seconds(6);
// TRANSLATORS: the window host's line on standard error when there is no
// display, before the reason in brackets.
constexpr std::string_view kNoDisplayWords = MSG("ei näyttöä, jolle avata ikkuna");
constexpr std::string_view kResumed = MSG("keskeytynyt peli jatkuu siitä, mihin se jäi");

// The programs of the one host, for the end that comes when the display
// breaks under it.
ProgramLink* liveLink = nullptr;

// What the host is doing, for one run: the glue between the window, the
// programs, the keys, the speaker and the blink.
class Host {
 public:
  Host(const HostOptions& options, Clock::time_point start)
      : options_(options), timing_(start), blink_(start) {}

  int run();

 private:
  bool openWindow();
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void sendKey(console::Key key);
  void takeInbox();
  void showIfChanged();
  void screenshot();
  std::optional<Clock::time_point> nextWake();

  HostOptions options_;
  TimingLog timing_;
  ScreenLog screenLog_;
  BlinkSchedule blink_;
  std::unique_ptr<WindowView> view_;
  std::unique_ptr<TitleNotices> title_;
  ProgramLink programs_;
  TonePlayer speaker_;
  Uint32 wakeEvent_ = 0;

  std::unique_ptr<console::Screen> screen_;
  render::Frame frame_;
  std::optional<render::BlinkPhase> shownPhase_;
  bool frameIsNew_ = false;
  bool blinks_ = false;  // whether the screen shows blinking cells or the cursor

  bool programEnded_ = false;
  bool quit_ = false;
  bool altKeyTyped_ = false;  // the last key press was Alt with a key
};

void Host::sendKey(console::Key key) {
  timing_.keyPressed();
  programs_.send(KeyMessage{std::move(key)});
}

void Host::handleKey(const SDL_KeyboardEvent& key) {
  HostKey action = hostKeyDown(key.keysym, key.repeat != 0, programEnded_);
  // Alt with a character key is a key of its own on the PC; the text that
  // the system may type for the same press is none.
  altKeyTyped_ = action.kind == HostKey::Kind::Key && (key.keysym.mod & KMOD_LALT) != 0;
  switch (action.kind) {
    case HostKey::Kind::ToggleFullScreen: view_->toggleFullScreen(); break;
    case HostKey::Kind::Screenshot: screenshot(); break;
    case HostKey::Kind::Quit: quit_ = true; break;
    case HostKey::Kind::Break: programs_.send(BreakMessage{}); break;
    case HostKey::Kind::Key: sendKey(std::move(action.key)); break;
    case HostKey::Kind::None: break;
  }
}

void Host::handle(const SDL_Event& event) {
  if (event.type == wakeEvent_) {
    takeInbox();
    return;
  }
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN: handleKey(event.key); break;
    case SDL_TEXTINPUT:
      if (std::exchange(altKeyTyped_, false)) break;
      for (auto& k : hostTextInput(event.text.text, programEnded_)) sendKey(std::move(k));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        view_->redraw();
      }
      break;
    default: break;
  }
}

void Host::takeInbox() {
  ConnectionReader::Inbox inbox = programs_.take();
  timing_.messagesReceived(inbox.bytes);
  if (inbox.frame) {
    screen_ = std::move(inbox.frame);
    frameIsNew_ = true;
    blinks_ = render::screenBlinks(*screen_);
  }
  for (const ToneMessage& tone : inbox.tones) speaker_.play(tone);
  for (const Notice notice : inbox.notices) {
    if (notice == Notice::GameResumed) {
      title_->notice(std::string(kTitle) + " \u2013 " + language::utf8(kResumed),
                     Clock::now() + kNoticeShown);
    }
  }
  if (!programEnded_ && !programs_.running()) {
    programEnded_ = true;
    title_->setTitle(std::string(kTitle) + " \u2013 " + language::utf8(kEnded));
  }
  // The reaping thread can see the last program end before the reading
  // thread has handed over its last frame, so a frame may still come after
  // the end: whichever screen is last gets the cursor.
  if (programEnded_ && screen_ && render::showCursorAfterLastProgram(*screen_)) {
    blinks_ = render::screenBlinks(*screen_);
  }
}

void Host::showIfChanged() {
  if (!screen_) return;
  const render::BlinkPhase phase = blink_.phaseAt(Clock::now());
  const bool phaseChanged = blinks_ && (!shownPhase_ || *shownPhase_ != phase);
  if (!frameIsNew_ && !phaseChanged) return;
  // Each phase of a screen is rendered once; the blink then flips between
  // the kept pictures.
  if (frameIsNew_) view_->forget();
  // A part of the phase that this screen does not show does not make
  // another picture.
  const render::BlinkPhase shown = render::shownPhase(*screen_, phase);
  const int index = render::blinkPicture(shown);
  if (!view_->showKept(index)) {
    render::renderScreen(*screen_, shown, frame_);
    view_->show(index, frame_);
  }
  shownPhase_ = phase;
  if (frameIsNew_) {
    timing_.framePresented();
    screenLog_.framePresented(*screen_);
  }
  frameIsNew_ = false;
}

void Host::screenshot() {
  if (!screen_) return;
  const Screenshot shot = saveScreenshot(*screen_, blink_.phaseAt(Clock::now()));
  std::string text = std::string(kTitle) + " \u2013 ";
  // TRANSLATORS: the window's title for a while after F12, after
  // "Ossin Grillikoju – ": the picture saved, nowhere to save it, or not saved.
  if (shot.saved) {
    text += language::utf8(MSG("kuva tallennettu: ")) + shot.file;
  } else if (shot.nowhere) {
    text +=
        language::utf8(MSG("kuvalle ei ole paikkaa: ei kotihakemistoa (HOME) eikä kuvahakemistoa "
                           "(XDG_PICTURES_DIR)"));
  } else {
    text += language::utf8(MSG("kuvaa ei voitu tallentaa: ")) + shot.file;
  }
  title_->notice(text, Clock::now() + kNoticeShown);
}

std::optional<Clock::time_point> Host::nextWake() {
  std::optional<Clock::time_point> wake;
  const auto earliest = [&](Clock::time_point t) { wake = wake ? std::min(*wake, t) : t; };
  if (blinks_ && screen_) earliest(blink_.nextChange(*screen_, Clock::now()));
  if (const auto notice = title_->deadline()) earliest(*notice);
  if (const auto idle = speaker_.closeWhenIdle()) earliest(*idle);
  return wake;
}

bool Host::openWindow() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // SDL's software renderer into the window's own surface, unless the
  // environment asks for another: the window shows kept pictures and only
  // flips between them, which in software costs a copy and the X server's
  // put, while a GL driver costs threads and memory (and, with no GPU, a
  // software rasterizer) for nothing it is needed for. The sanitizers also
  // cannot follow a GL driver.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The window's class, by which desktops match it to the game's entry.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  dropWakeUpsForGoneWindows();
  endWithTheDisplay(
      [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      },
      [] { return liveLink ? liveLink->hangUpAndLeave(kHangUpGraceMs) : kNoDisplay; });
  // The drivers SDL tries on its way speak of the displays that are not
  // there (libwayland without a runtime directory); the one line below says
  // what matters.
  int init = 0;
  {
    const sys::QuietStderr quiet;
    init = SDL_Init(SDL_INIT_VIDEO);
  }
  if (init != 0) {
    std::fprintf(stderr, "window: %s (%s)\n", language::utf8(kNoDisplayWords).c_str(),
                 SDL_GetError());
    return false;
  }
  // With no display SDL falls back to a driver that draws into memory: the
  // game would run where nobody sees it.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !videoDriverShowsWindow(driver ? driver : "", std::getenv("SDL_VIDEODRIVER"))) {
    // xgettext:c-format
    const std::string why = language::format(language::utf8(MSG("SDL:n ajuri %s ei näytä sitä")),
                                             {driver ? driver : "?"});
    std::fprintf(stderr, "window: %s (%s)\n", language::utf8(kNoDisplayWords).c_str(), why.c_str());
    SDL_Quit();
    return false;
  }
  try {
    view_ = std::make_unique<WindowView>(options_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window: ikkuna ei aukea (%s)\n", e.what());
    SDL_Quit();
    return false;
  }
  title_ = std::make_unique<TitleNotices>(
      kTitle, [view = view_.get()](const std::string& title) { view->setTitle(title); });
  return true;
}

int Host::run() {
  liveLink = &programs_;
  if (!openWindow()) return kNoDisplay;
  wakeEvent_ = SDL_RegisterEvents(1);
  if (!programs_.start(options_.program, wakeEvent_)) {
    view_.reset();
    SDL_Quit();
    return kCannotStart;
  }
  SDL_StartTextInput();

  while (!quit_) {
    showIfChanged();
    const auto wake = nextWake();
    SDL_Event event;
    bool got;
    if (wake) {
      const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
      got = SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(waitMs.count(), 0)));
    } else {
      got = SDL_WaitEvent(&event);
    }
    if (got) {
      handle(event);
      while (!quit_ && SDL_PollEvent(&event)) handle(event);
    }
    title_->expire(Clock::now());
  }
  return shutDownHost(programs_, view_, speaker_, programEnded_);
}

}  // namespace

int runWindowHost(const HostOptions& options) { return Host(options, Clock::now()).run(); }

}  // namespace window
