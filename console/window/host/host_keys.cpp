/*
 * Sorts key presses into acts of the window and keys for the program. hostKeyDown settles the
 * window's own keys first, so they still work after the last program has ended.
 */
#include "console/window/host/host_keys.h"

#include <utility>

namespace window {

namespace {

// The lock keys count too, so Caps Lock does not close the window.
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

}  // namespace

HostKey hostKeyDown(const SDL_Keysym& key, bool repeat, bool programEnded) {
  using Kind = HostKey::Kind;
  KeyAction action = mapKeyDown(key);
  switch (action.kind) {
    case KeyAction::Kind::ToggleFullScreen:
      return {repeat ? Kind::None : Kind::ToggleFullScreen, {}};
    case KeyAction::Kind::Screenshot: return {repeat ? Kind::None : Kind::Screenshot, {}};
    default: break;
  }
  // Ignoring repeats keeps a key still held down when the last program ends from closing the
  // window.
  if (programEnded) return {isModifier(key.sym) || repeat ? Kind::None : Kind::Quit, {}};
  switch (action.kind) {
    case KeyAction::Kind::Break: return {Kind::Break, {}};
    case KeyAction::Kind::Key: return {Kind::Key, std::move(action.key)};
    default: return {};
  }
}

std::vector<console::Key> hostTextInput(std::string_view utf8, bool programEnded) {
  if (programEnded) return {};
  return mapTextInput(utf8);
}

}  // namespace window
