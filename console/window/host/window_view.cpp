#include "console/window/host/window_view.h"

#include <stdexcept>

namespace window {

namespace {

constexpr char kTitle[] = "Ossin Grillikoju";
// The share of the desktop that the first window may take.
constexpr double kUsableShare = 0.9;

std::runtime_error sdlFailure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

Size usableDesktop() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {render::kTextWidth, render::kTextHeight};
  return {static_cast<int>(bounds.w * kUsableShare), static_cast<int>(bounds.h * kUsableShare)};
}

}  // namespace

WindowView::WindowView(const HostOptions& options) : options_(options) {
  const Size size = initialWindowSize(options, usableDesktop());
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) throw sdlFailure("SDL_CreateWindow");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    throw sdlFailure("SDL_CreateRenderer");
  }
  // Shown only now: a renderer may have to make the window anew for its
  // visual, and the player (and any tool) should see one window only.
  SDL_ShowWindow(window_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

WindowView::~WindowView() {
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

Uint32 WindowView::windowId() const { return SDL_GetWindowID(window_); }

void WindowView::setTitle(const std::string& utf8) { SDL_SetWindowTitle(window_, utf8.c_str()); }

void WindowView::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

void WindowView::ensureTexture(SDL_Texture*& texture, Size size, int access, Size& current) {
  if (texture && current == size) return;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, size.width, size.height);
  if (!texture) throw sdlFailure("SDL_CreateTexture");
  current = size;
}

void WindowView::upload(const render::Frame& frame) {
  ensureTexture(frameTexture_, {frame.width, frame.height}, SDL_TEXTUREACCESS_STREAMING,
                frameSize_);
  SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeNearest);
  SDL_UpdateTexture(frameTexture_, nullptr, frame.rgba.data(), frame.width * 4);
  haveFrame_ = true;
}

void WindowView::show(const render::Frame& frame) {
  upload(frame);
  redraw();
}

void WindowView::redraw() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (haveFrame_) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Layout layout = layoutFrame(frameSize_, {width, height}, options_);
    const SDL_Rect shown{layout.x, layout.y, layout.shown.width, layout.shown.height};
    if (layout.exact) {
      SDL_RenderCopy(renderer_, frameTexture_, nullptr, &shown);
    } else {
      // Whole-number enlargement with hard edges, then the small remaining
      // stretch with filtering, which blurs nothing but the seams.
      ensureTexture(prescaled_, layout.prescaled, SDL_TEXTUREACCESS_TARGET, prescaledSize_);
      SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
      SDL_SetRenderTarget(renderer_, prescaled_);
      SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, prescaled_, nullptr, &shown);
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace window
