/*
 * Shows rendered frames in an SDL window and does the costly scaling as seldom as it can. `show`
 * uploads a frame to a texture, `layOut` scales it into a second texture for the present output
 * size, and `redraw` clears the window, copies that texture into place and presents it. Such a
 * pair is kept for each blink phase, with flags telling how far it still holds, so that `showKept`
 * can flip phases without a new frame. The renderer's current target is shared state: it must be
 * back on the window before presenting.
 */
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

// The products are cut to whole pixels: usable bounds of 1366 by 768 give 1229 by 691. Without
// bounds from SDL the size is that of the text picture, unscaled.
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
    // The destructor does not run when the constructor throws, so the window has to go here.
    SDL_DestroyWindow(window_);
    throw sdlFailure("SDL_CreateRenderer");
  }
  // Shown only now: a renderer may have to make the window anew for its
  // visual, and the player (and any tool) should see one window only.
  SDL_ShowWindow(window_);
  // Asked only after the renderer is made, since that may replace the window. The laid-out
  // textures take this format.
  windowFormat_ = SDL_GetWindowPixelFormat(window_);
  if (windowFormat_ == SDL_PIXELFORMAT_UNKNOWN) windowFormat_ = SDL_PIXELFORMAT_RGBA32;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

WindowView::~WindowView() {
  // Textures go before their renderer and the renderer before its window: SDL_DestroyRenderer
  // frees the textures still left, and destroying one after that would touch freed memory.
  for (Picture& p : pictures_) {
    if (p.laidOut) SDL_DestroyTexture(p.laidOut);
    if (p.frame) SDL_DestroyTexture(p.frame);
  }
  if (prescaled_) SDL_DestroyTexture(prescaled_);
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

// Compares the size alone, so a given texture must be asked for with the same format and access
// each time. A new texture holds nothing defined until it is filled. After a failed creation the
// pointer is null, and the next call tries again whatever `current` says.
void WindowView::ensureTexture(SDL_Texture*& texture, Size size, Uint32 format, int access,
                               Size& current) {
  if (texture && current == size) return;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, format, access, size.width, size.height);
  if (!texture) throw sdlFailure("SDL_CreateTexture");
  // Every pixel is opaque: copies replace, and blending would only cost.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  current = size;
}

void WindowView::show(int phase, const render::Frame& frame) {
  Picture& p = pictures_.at(static_cast<std::size_t>(phase));
  ensureTexture(p.frame, {frame.width, frame.height}, SDL_PIXELFORMAT_RGBA32,
                SDL_TEXTUREACCESS_STREAMING, p.frameSize);
  SDL_SetTextureScaleMode(p.frame, SDL_ScaleModeNearest);
  SDL_UpdateTexture(p.frame, nullptr, frame.rgba.data(), frame.width * 4);
  p.kept = true;
  // Cleared before `redraw`, which would otherwise present the layout of the frame held here
  // before.
  p.current = false;
  shown_ = phase;
  redraw();
}

bool WindowView::showKept(int phase) {
  if (!pictures_.at(static_cast<std::size_t>(phase)).kept) return false;
  shown_ = phase;
  redraw();
  return true;
}

void WindowView::forget() {
  // The textures and `shown_` stay, so a redraw before the next `show` still has the old frame to
  // lay out.
  for (Picture& p : pictures_) p.kept = p.current = false;
}

void WindowView::layOut(Picture& picture, Size output) {
  picture.layout = layoutFrame(picture.frameSize, output, options_);
  picture.output = output;
  const Layout& layout = picture.layout;
  ensureTexture(picture.laidOut, layout.kept, windowFormat_, SDL_TEXTUREACCESS_TARGET,
                picture.laidOutSize);
  SDL_SetTextureScaleMode(picture.laidOut, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(renderer_, picture.laidOut);
  if (layout.exact) {
    SDL_RenderCopy(renderer_, picture.frame, nullptr, nullptr);
  } else {
    // Whole-number enlargement with hard edges, then the small remaining
    // stretch with filtering, which blurs nothing but the seams.
    ensureTexture(prescaled_, layout.prescaled, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                  prescaledSize_);
    // SDL filters by the mode of the texture copied from: `frame` is set to nearest, so only the
    // second copy is smoothed. The phases can share `prescaled_` because its contents matter only
    // until that copy.
    SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer_, prescaled_);
    SDL_RenderCopy(renderer_, picture.frame, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, picture.laidOut);
    SDL_RenderCopy(renderer_, prescaled_, nullptr, nullptr);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  picture.current = true;
}

void WindowView::redraw() {
  SDL_SetRenderTarget(renderer_, nullptr);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Size output{width, height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (shown_ >= 0 && width > 0 && height > 0) {
    // Each phase is laid out once per screen and window size; a blink then
    // only copies the kept picture of the other phase.
    Picture& p = pictures_[static_cast<std::size_t>(shown_)];
    // A phase hidden during a resize keeps its old `output` and is laid out anew only when next
    // shown.
    if (!p.current || !(p.output == output)) layOut(p, output);
    const Layout& layout = p.layout;
    const SDL_Rect shown{layout.x, layout.y, layout.shown.width, layout.shown.height};
    SDL_RenderCopy(renderer_, p.laidOut, nullptr, &shown);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace window
