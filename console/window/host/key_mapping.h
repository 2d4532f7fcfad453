// The window's keyboard as the PC keyboard gives it. Text arrives as SDL
// text input, in UTF-8 whatever the layout, and becomes code page 437 bytes;
// the keys without a character come from key presses: Enter, Backspace, Tab,
// Esc, the extended keys as NUL and the PC scan code, Ctrl with a letter as
// its control code. Ctrl+Break is the Break. Ctrl+C stays the key code 3:
// the program knows whether a line is being typed, which makes it a Break.
#pragma once

#include <SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "console/platform.h"

namespace window {

struct KeyAction {
  enum class Kind { None, Key, Break, ToggleFullScreen, Screenshot };
  Kind kind = Kind::None;
  console::Key key;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

KeyAction mapKeyDown(const SDL_Keysym& key);

// The code page 437 keys of a text input event; characters the PC cannot
// type are left out.
std::vector<console::Key> mapTextInput(std::string_view utf8);

}  // namespace window
