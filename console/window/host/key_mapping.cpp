#include "console/window/host/key_mapping.h"

#include <array>
#include <utility>

#include "console/cp437.h"

namespace window {

namespace {

using Kind = KeyAction::Kind;

KeyAction key(console::Key k) { return {Kind::Key, std::move(k)}; }
KeyAction extended(int scanCode) { return key(console::Key{'\0', static_cast<char>(scanCode)}); }

// The PC scan codes of the keys without a character.
struct Extended {
  SDL_Keycode sym;
  int scanCode;
};
constexpr std::array kExtended = {
    Extended{SDLK_UP, 0x48},     Extended{SDLK_DOWN, 0x50},     Extended{SDLK_LEFT, 0x4B},
    Extended{SDLK_RIGHT, 0x4D},  Extended{SDLK_HOME, 0x47},     Extended{SDLK_END, 0x4F},
    Extended{SDLK_PAGEUP, 0x49}, Extended{SDLK_PAGEDOWN, 0x51}, Extended{SDLK_INSERT, 0x52},
    Extended{SDLK_DELETE, 0x53}, Extended{SDLK_F1, 0x3B},       Extended{SDLK_F2, 0x3C},
    Extended{SDLK_F3, 0x3D},     Extended{SDLK_F4, 0x3E},       Extended{SDLK_F5, 0x3F},
    Extended{SDLK_F6, 0x40},     Extended{SDLK_F7, 0x41},       Extended{SDLK_F8, 0x42},
    Extended{SDLK_F9, 0x43},     Extended{SDLK_F10, 0x44},
};

// The keypad without Num Lock is the cursor block.
constexpr std::array kKeypadCursor = {
    Extended{SDLK_KP_8, 0x48},      Extended{SDLK_KP_2, 0x50}, Extended{SDLK_KP_4, 0x4B},
    Extended{SDLK_KP_6, 0x4D},      Extended{SDLK_KP_7, 0x47}, Extended{SDLK_KP_1, 0x4F},
    Extended{SDLK_KP_9, 0x49},      Extended{SDLK_KP_3, 0x51}, Extended{SDLK_KP_0, 0x52},
    Extended{SDLK_KP_PERIOD, 0x53},
};

struct Plain {
  SDL_Keycode sym;
  char code;
};
constexpr std::array kPlain = {
    Plain{SDLK_RETURN, '\r'}, Plain{SDLK_KP_ENTER, '\r'}, Plain{SDLK_BACKSPACE, '\b'},
    Plain{SDLK_TAB, '\t'},    Plain{SDLK_ESCAPE, '\x1B'},
};

}  // namespace

KeyAction mapKeyDown(const SDL_Keysym& k) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0;
  const bool alt = (k.mod & KMOD_ALT) != 0;
  if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && alt) return {Kind::ToggleFullScreen, {}};
  if (k.sym == SDLK_F11) return {Kind::ToggleFullScreen, {}};
  if (k.sym == SDLK_F12) return {Kind::Screenshot, {}};
  // Ctrl+Pause is the Break key; keyboards without Pause have it on Scroll Lock.
  if (ctrl && (k.sym == SDLK_PAUSE || k.sym == SDLK_SCROLLLOCK)) return {Kind::Break, {}};
  for (const auto& e : kExtended) {
    if (k.sym == e.sym) return extended(e.scanCode);
  }
  if ((k.mod & KMOD_NUM) == 0) {
    for (const auto& e : kKeypadCursor) {
      if (k.sym == e.sym) return extended(e.scanCode);
    }
  }
  for (const auto& p : kPlain) {
    if (k.sym == p.sym) return key(console::Key(1, p.code));
  }
  // Ctrl with a letter; with Alt as well it is AltGr on some systems, which
  // types text instead.
  if (ctrl && !alt && k.sym >= SDLK_a && k.sym <= SDLK_z) {
    return key(console::Key(1, static_cast<char>(k.sym - SDLK_a + 1)));
  }
  return {};
}

std::vector<console::Key> mapTextInput(std::string_view utf8) {
  std::vector<console::Key> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const int byte = cp437::fromUnicode(cp437::decodeUtf8(utf8, i));
    // Text input carries only printable characters; control codes come from
    // the key presses above.
    if (byte >= 0x20 && byte != 0x7F) keys.emplace_back(1, static_cast<char>(byte));
  }
  return keys;
}

}  // namespace window
