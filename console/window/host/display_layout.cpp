/*
 * Computes sizes and positions only. layoutFrame gets the shown size from a fixed scale or from
 * the window, caps it with keptSize, and then picks the whole-number enlargement that covers the
 * kept size. initialWindowSize tries scales through the same shownSize.
 */
#include "console/window/host/display_layout.h"

#include <algorithm>
#include <cmath>

#include "console/render/render.h"

namespace window {

namespace {

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

Size keptSize(Size shown) {
  const double pixels = static_cast<double>(shown.width) * shown.height;
  if (pixels <= static_cast<double>(kMostKeptPixels)) return shown;
  // Both sides shrink by the share, hence the root: 7680x4320 is four times the limit, so the
  // share is 0.5 and 3840x2160 is kept.
  const double share = std::sqrt(static_cast<double>(kMostKeptPixels) / pixels);
  return {std::max(1, static_cast<int>(shown.width * share)),
          std::max(1, static_cast<int>(shown.height * share))};
}

}  // namespace

Size shownSize(Size frame, Aspect aspect, int scale) {
  const int width = frame.width * scale;
  if (aspect == Aspect::Square) return {width, frame.height * scale};
  // The height follows from the width alone: 640x400 at scale 2 becomes 1280x960.
  return {width, width * 3 / 4};
}

Layout layoutFrame(Size frame, Size windowSize, const HostOptions& options) {
  Layout layout;
  if (frame.width <= 0 || frame.height <= 0) return layout;
  if (options.scale) {
    layout.shown = shownSize(frame, options.aspect, *options.scale);
  } else {
    // The largest image of the right shape inside the window.
    const Size shape = shownSize(frame, options.aspect, 1);
    // Cross products compare the two ratios without fractions: for a 640x480 shape in 1920x1080,
    // 921600 exceeds 691200, so the height limits and 1440x1080 is shown.
    const long long byWidth = static_cast<long long>(windowSize.width) * shape.height;
    const long long byHeight = static_cast<long long>(windowSize.height) * shape.width;
    if (byWidth <= byHeight) {
      layout.shown = {windowSize.width, static_cast<int>(byWidth / shape.width)};
    } else {
      layout.shown = {static_cast<int>(byHeight / shape.height), windowSize.height};
    }
    layout.shown.width = std::max(layout.shown.width, 1);
    layout.shown.height = std::max(layout.shown.height, 1);
  }
  layout.kept = keptSize(layout.shown);
  // Whole-number enlargement up to the kept size; the stretch to it then
  // only ever shrinks, by less than one frame pixel in every kept pixel.
  const int kx = std::max(1, ceilDiv(layout.kept.width, frame.width));
  // A 640x400 frame kept at 1440x1080 gets 3 both ways, so 1920x1200 is shrunk to it.
  const int ky = std::max(1, ceilDiv(layout.kept.height, frame.height));
  layout.prescaled = {kx * frame.width, ky * frame.height};
  layout.exact = layout.prescaled == layout.shown && layout.kept == layout.shown;
  // Negative when a fixed scale makes the image larger than the window.
  layout.x = (windowSize.width - layout.shown.width) / 2;
  layout.y = (windowSize.height - layout.shown.height) / 2;
  return layout;
}

Size initialWindowSize(const HostOptions& options, Size usable) {
  const Size text{render::kTextWidth, render::kTextHeight};
  if (options.scale) return shownSize(text, options.aspect, *options.scale);
  // Scale 1 is used even when it does not fit.
  int scale = 1;
  while (scale < kMaxScale) {
    const Size next = shownSize(text, options.aspect, scale + 1);
    if (next.width > usable.width || next.height > usable.height) break;
    ++scale;
  }
  return shownSize(text, options.aspect, scale);
}

}  // namespace window
