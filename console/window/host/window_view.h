// The window itself: an SDL window and renderer that show a rendered frame
// sharp at any size (see display_layout.h), resizable, with full screen.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "console/render/render.h"
#include "console/window/host/display_layout.h"
#include "console/window/host/host_options.h"

namespace window {

class WindowView {
 public:
  // The pictures kept at once: one for each blink phase of a screen (the
  // characters' blink on or off, the cursor on or off).
  static constexpr int kPhases = 4;

  // Needs SDL's video subsystem; throws std::runtime_error with SDL's reason.
  explicit WindowView(const HostOptions& options);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Shows the frame of blink phase `phase` (0 to kPhases - 1) and keeps it,
  // laid out for the window's size (at most kMostKeptPixels), until
  // `forget`.
  void show(int phase, const render::Frame& frame);
  // Shows the kept picture of `phase`; false when there is none.
  bool showKept(int phase);
  // A new screen: no picture kept is of it any more.
  void forget();
  // Presents the shown phase again, for a new window size or an exposed window.
  void redraw();
  void toggleFullScreen();
  void setTitle(const std::string& utf8);
  Uint32 windowId() const;

 private:
  // One phase's frame as it came and as the window shows it: the image
  // alone at its kept size, which the window's black surrounds.
  struct Picture {
    SDL_Texture* frame = nullptr;
    Size frameSize;
    SDL_Texture* laidOut = nullptr;
    Size laidOutSize;
    Layout layout;  // of `frame` in a window of `output`
    Size output;
    bool kept = false;     // `frame` is of the current screen
    bool current = false;  // `laidOut` is `frame` laid out for `output`
  };
  void layOut(Picture& picture, Size output);
  void ensureTexture(SDL_Texture*& texture, Size size, Uint32 format, int access, Size& current);

  HostOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Uint32 windowFormat_ = 0;
  std::array<Picture, kPhases> pictures_;
  int shown_ = -1;
  SDL_Texture* prescaled_ = nullptr;
  Size prescaledSize_;
};

}  // namespace window
