// Whether the video driver SDL chose puts the window where someone sees it.
// Without a display SDL falls back to drivers that draw into memory only;
// the host must not play a game there that nobody sees.
#pragma once

#include <string_view>

namespace window {

// Whether `driver` (SDL's name for the video driver in use) shows a window.
// The offscreen and dummy drivers show nothing; they are taken only when
// `requested` (SDL_VIDEODRIVER, a name or a comma-separated list of names,
// or null) names them, as tests do.
bool videoDriverShowsWindow(std::string_view driver, const char* requested);

}  // namespace window
