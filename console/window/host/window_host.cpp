#include "console/window/host/window_host.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "console/render/png_file.h"
#include "console/render/render.h"
#include "console/window/channel.h"
#include "console/window/host/connection_reader.h"
#include "console/window/host/key_mapping.h"
#include "console/window/host/program_group.h"
#include "console/window/host/screen_log.h"
#include "console/window/host/screenshot_path.h"
#include "console/window/host/timing_log.h"
#include "console/window/host/tone_player.h"
#include "console/window/host/window_view.h"
#include "console/window/host/x_wake_ups.h"

namespace window {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kTitle[] = "Ossin Grillikoju";
constexpr char kWindowClass[] = "ossin-grillikoju";
constexpr char kEndedTitle[] =
    "Ossin Grillikoju \u2013 ohjelma päättyi, mikä tahansa näppäin sulkee";
// How long the programs get to end by themselves after the window closes.
constexpr int kHangUpGraceMs = 2000;
constexpr auto kNoticeShown = std::chrono::seconds(6);
constexpr auto kSoundAtEnd = std::chrono::milliseconds(3000);

std::string ownDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string dir(path, static_cast<std::size_t>(n));
  const std::size_t slash = dir.rfind('/');
  return slash == std::string::npos ? "." : dir.substr(0, slash);
}

// A program named without a directory is the one beside the host.
std::string programPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  return ownDirectory() + "/" + program;
}

bool isModifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR: return true;
    default: return false;
  }
}

bool makeDirectories(const std::string& dir) {
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at == dir.size() || dir[at] == '/') {
      const std::string part = dir.substr(0, at);
      if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// What the host is doing, for one run.
class Host {
 public:
  Host(const HostOptions& options, Clock::time_point start)
      : options_(options), start_(start), timing_(start) {}

  int run();

 private:
  bool startProgram();
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void sendKey(console::Key key);
  void takeInbox();
  void showIfChanged();
  void screenshot();
  void setTitle(const std::string& title);
  std::optional<Clock::time_point> nextWake();
  render::BlinkPhase phaseNow() const;
  std::uint64_t vgaFrameNow() const;

  HostOptions options_;
  Clock::time_point start_;
  TimingLog timing_;
  ScreenLog screenLog_;
  std::unique_ptr<WindowView> view_;
  std::unique_ptr<Channel> channel_;
  std::unique_ptr<ConnectionReader> reader_;
  ProgramGroup programs_;
  TonePlayer speaker_;
  Uint32 wakeEvent_ = 0;

  std::unique_ptr<console::Screen> screen_;
  render::Frame frame_;
  std::optional<render::BlinkPhase> shownPhase_;
  bool frameIsNew_ = false;
  bool blinks_ = false;  // whether the screen shows blinking cells or the cursor

  bool connected_ = true;
  bool programEnded_ = false;
  bool quit_ = false;
  std::string title_ = kTitle;
  std::optional<Clock::time_point> noticeUntil_;
};

std::uint64_t Host::vgaFrameNow() const {
  const std::chrono::duration<double> since = Clock::now() - start_;
  return static_cast<std::uint64_t>(since.count() * render::kVgaFramesPerSecond);
}

render::BlinkPhase Host::phaseNow() const { return render::BlinkPhase::atFrame(vgaFrameNow()); }

bool Host::startProgram() {
  auto [hostEnd, programEnd] = makeSocketPair();
  channel_ = std::make_unique<Channel>(hostEnd);
  const std::optional<std::string> failure =
      programs_.start(programPath(options_.program), programEnd, [this](int) {
        SDL_Event event{};
        event.type = wakeEvent_;
        SDL_PushEvent(&event);
      });
  close(programEnd);
  if (failure) {
    std::fprintf(stderr, "window: ohjelma ei käynnisty: %s\n", failure->c_str());
    return false;
  }
  reader_ = std::make_unique<ConnectionReader>(*channel_, wakeEvent_);
  reader_->start();
  return true;
}

void Host::setTitle(const std::string& title) {
  title_ = title;
  if (!noticeUntil_) view_->setTitle(title_);
}

void Host::sendKey(console::Key key) {
  timing_.keyPressed();
  if (connected_) channel_->trySend(encodeHostMessage(KeyMessage{std::move(key)}));
}

void Host::handleKey(const SDL_KeyboardEvent& key) {
  const KeyAction action = mapKeyDown(key.keysym);
  switch (action.kind) {
    case KeyAction::Kind::ToggleFullScreen: view_->toggleFullScreen(); return;
    case KeyAction::Kind::Screenshot: screenshot(); return;
    default: break;
  }
  if (programEnded_) {
    if (!isModifier(key.keysym.sym)) quit_ = true;
    return;
  }
  if (action.kind == KeyAction::Kind::Break) {
    if (connected_) channel_->trySend(encodeHostMessage(BreakMessage{}));
  } else if (action.kind == KeyAction::Kind::Key) {
    sendKey(action.key);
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
      if (!programEnded_) {
        for (auto& k : mapTextInput(event.text.text)) sendKey(std::move(k));
      }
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
  ConnectionReader::Inbox inbox = reader_->take();
  timing_.messagesReceived(inbox.bytes);
  if (inbox.frame) {
    screen_ = std::move(inbox.frame);
    frameIsNew_ = true;
    blinks_ = screen_->mode == console::ScreenMode::Text &&
              (screen_->cursorVisible ||
               std::any_of(screen_->cells.begin(), screen_->cells.end(),
                           [](const console::Cell& c) { return (c.color & 0x10) != 0; }));
  }
  for (const ToneMessage& tone : inbox.tones) speaker_.play(tone);
  connected_ = !inbox.disconnected;
  if (!programEnded_ && !programs_.running()) {
    programEnded_ = true;
    setTitle(kEndedTitle);
  }
}

void Host::showIfChanged() {
  if (!screen_) return;
  const render::BlinkPhase phase = phaseNow();
  const bool phaseChanged = blinks_ && (!shownPhase_ || *shownPhase_ != phase);
  if (!frameIsNew_ && !phaseChanged) return;
  render::renderScreen(*screen_, phase, frame_);
  view_->show(frame_);
  shownPhase_ = phase;
  if (frameIsNew_) {
    timing_.framePresented();
    screenLog_.framePresented(*screen_);
  }
  frameIsNew_ = false;
}

void Host::screenshot() {
  if (!screen_) return;
  render::Frame unscaled;
  render::renderScreen(*screen_, phaseNow(), unscaled);
  const std::string dir = picturesDir([](const char* name) { return std::getenv(name); });
  const std::string file = screenshotFile(
      dir, timeStamp(), [](const std::string& path) { return access(path.c_str(), F_OK) == 0; });
  const bool saved = makeDirectories(dir) && render::writePng(file, unscaled);
  view_->setTitle(std::string(kTitle) + (saved ? " \u2013 kuva tallennettu: " + file
                                               : " \u2013 kuvaa ei voitu tallentaa: " + file));
  noticeUntil_ = Clock::now() + kNoticeShown;
}

std::optional<Clock::time_point> Host::nextWake() {
  std::optional<Clock::time_point> wake;
  const auto earliest = [&](Clock::time_point t) { wake = wake ? std::min(*wake, t) : t; };
  if (blinks_ && screen_) {
    // The next change of the phase that this screen shows.
    const std::uint64_t now = vgaFrameNow();
    std::uint64_t next = render::nextBlinkToggleFrame(now);
    if (!screen_->cursorVisible) {
      while (render::BlinkPhase::atFrame(next).blinkVisible ==
             render::BlinkPhase::atFrame(now).blinkVisible) {
        next = render::nextBlinkToggleFrame(next);
      }
    }
    earliest(start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                          static_cast<double>(next) / render::kVgaFramesPerSecond)));
  }
  if (noticeUntil_) earliest(*noticeUntil_);
  if (const auto idle = speaker_.closeWhenIdle()) earliest(*idle);
  return wake;
}

int Host::run() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers cannot follow the GL driver (it has no frame pointers to
  // unwind), so the sanitized build draws in software unless told otherwise.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
#endif
  // The window's class, by which desktops match it to the game's entry.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  dropWakeUpsForGoneWindows();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window: ei näyttöä, jolle avata ikkuna (%s)\n", SDL_GetError());
    return kNoDisplay;
  }
  try {
    view_ = std::make_unique<WindowView>(options_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window: ikkuna ei aukea (%s)\n", e.what());
    SDL_Quit();
    return kNoDisplay;
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  if (!startProgram()) {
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
    if (noticeUntil_ && Clock::now() >= *noticeUntil_) {
      noticeUntil_.reset();
      view_->setTitle(title_);
    }
  }

  // Closing the window while a program runs is a hang-up for it.
  if (programs_.running()) {
    channel_->trySend(encodeHostMessage(HangUpMessage{}));
  }
  channel_->shutdown();
  const int status = programs_.end(kHangUpGraceMs);
  reader_.reset();
  view_.reset();
  speaker_.drain(programEnded_ ? kSoundAtEnd : std::chrono::milliseconds(0));
  SDL_Quit();
  return status;
}

}  // namespace

int runWindowHost(const HostOptions& options) { return Host(options, Clock::now()).run(); }

}  // namespace window
