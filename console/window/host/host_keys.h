// What a key does in the host, on top of the PC keyboard of key_mapping.h:
// the window's own keys (full screen, screenshot) always act; while a
// program runs every other key goes to it; once the last program has ended
// any key but a lone modifier closes the window, and typed text is dropped.
// A key held down repeats only for the programs, as the PC's keys repeat:
// the window's own acts, and the close, come once for each press.
#pragma once

#include <SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/window/host/key_mapping.h"

namespace window {

struct HostKey {
  enum class Kind { None, ToggleFullScreen, Screenshot, Quit, Break, Key };
  Kind kind = Kind::None;
  console::Key key;  // for Kind::Key
  friend bool operator==(const HostKey&, const HostKey&) = default;
};

// `repeat`: the press is the key's own repeat while it is held down.
HostKey hostKeyDown(const SDL_Keysym& key, bool repeat, bool programEnded);

// The keys of a text input event for the programs.
std::vector<console::Key> hostTextInput(std::string_view utf8, bool programEnded);

}  // namespace window
