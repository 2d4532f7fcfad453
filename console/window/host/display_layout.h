// Where the emulated screen goes in the window: the image is first made
// larger by whole numbers of pixels (sharp), then stretched the little that is
// left to the PC's 4:3 shape, so that text stays crisp at any window size.
#pragma once

#include "console/window/host/host_options.h"

namespace window {

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The most pixels of a kept picture, a 4K screen's worth: a larger image is
// kept at this size and stretched as it is shown, so that what the host
// keeps does not grow with the window.
inline constexpr long long kMostKeptPixels = 3840LL * 2160;

struct Layout {
  Size prescaled;    // the frame enlarged by whole numbers in each direction
  int x = 0, y = 0;  // the shown image's place in the window
  Size shown;        // its size there
  // The prescaled image is shown as it is, every pixel a whole number of
  // window pixels; otherwise the last stretch filters between neighbours.
  bool exact = false;
  // The size at which the image is kept: the shown size, or that size made
  // smaller in proportion to at most kMostKeptPixels.
  Size kept;
  friend bool operator==(const Layout&, const Layout&) = default;
};

// The size at which the frame is shown at integer scale `scale` (1 for the
// natural size): its own shape with `Aspect::Square`, 4:3 otherwise.
Size shownSize(Size frame, Aspect aspect, int scale);

// The layout of a frame in a window: with a fixed scale at that scale, else
// as large as the window allows; centred in the window. The whole-number
// enlargement reaches the kept size.
Layout layoutFrame(Size frame, Size windowSize, const HostOptions& options);

// The window's first size: the text screen at the fixed scale, or at the
// largest whole scale that fits `usable` (the desktop less its panels).
Size initialWindowSize(const HostOptions& options, Size usable);

}  // namespace window
