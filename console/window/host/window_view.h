// The window itself: an SDL window and renderer that show a rendered frame
// sharp at any size (see display_layout.h), resizable, with full screen.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "console/render/render.h"
#include "console/window/host/display_layout.h"
#include "console/window/host/host_options.h"

namespace window {

class WindowView {
 public:
  // Needs SDL's video subsystem; throws std::runtime_error with SDL's reason.
  explicit WindowView(const HostOptions& options);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Shows the frame (kept for redrawing) and presents it.
  void show(const render::Frame& frame);
  // Presents the last frame again, for a new window size or an exposed window.
  void redraw();
  void toggleFullScreen();
  void setTitle(const std::string& utf8);
  Uint32 windowId() const;

 private:
  void upload(const render::Frame& frame);
  void ensureTexture(SDL_Texture*& texture, Size size, int access, Size& current);

  HostOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frameTexture_ = nullptr;
  SDL_Texture* prescaled_ = nullptr;
  Size frameSize_, prescaledSize_;
  bool haveFrame_ = false;
};

}  // namespace window
