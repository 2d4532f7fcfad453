#include "console/window/host/key_mapping.h"

#include <array>
#include <utility>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace window {

namespace {

using Kind = KeyAction::Kind;

KeyAction key(console::Key k) { return {Kind::Key, std::move(k)}; }
KeyAction extended(int scanCode) { return key(console::Key{'\0', static_cast<char>(scanCode)}); }

using Pc = console::PcKey;

// The keys without a character.
struct Extended {
  SDL_Keycode sym;
  Pc key;
};
constexpr std::array kExtended = {
    Extended{SDLK_UP, Pc::Up},         Extended{SDLK_DOWN, Pc::Down},
    Extended{SDLK_LEFT, Pc::Left},     Extended{SDLK_RIGHT, Pc::Right},
    Extended{SDLK_HOME, Pc::Home},     Extended{SDLK_END, Pc::End},
    Extended{SDLK_PAGEUP, Pc::PageUp}, Extended{SDLK_PAGEDOWN, Pc::PageDown},
    Extended{SDLK_INSERT, Pc::Insert}, Extended{SDLK_DELETE, Pc::Delete},
    Extended{SDLK_TAB, Pc::Tab},       Extended{SDLK_F1, Pc::F1},
    Extended{SDLK_F2, Pc::F2},         Extended{SDLK_F3, Pc::F3},
    Extended{SDLK_F4, Pc::F4},         Extended{SDLK_F5, Pc::F5},
    Extended{SDLK_F6, Pc::F6},         Extended{SDLK_F7, Pc::F7},
    Extended{SDLK_F8, Pc::F8},         Extended{SDLK_F9, Pc::F9},
    Extended{SDLK_F10, Pc::F10},       Extended{SDLK_F11, Pc::F11},
    Extended{SDLK_F12, Pc::F12},
};

// The keypad without Num Lock is the cursor block.
constexpr std::array kKeypadCursor = {
    Extended{SDLK_KP_8, Pc::Up},     Extended{SDLK_KP_2, Pc::Down},
    Extended{SDLK_KP_4, Pc::Left},   Extended{SDLK_KP_6, Pc::Right},
    Extended{SDLK_KP_7, Pc::Home},   Extended{SDLK_KP_1, Pc::End},
    Extended{SDLK_KP_9, Pc::PageUp}, Extended{SDLK_KP_3, Pc::PageDown},
    Extended{SDLK_KP_0, Pc::Insert}, Extended{SDLK_KP_PERIOD, Pc::Delete},
};

// The character that a physical key has on the PC's US layout, which is
// what Alt gives the scan code of; 0 for any other key.
char usLayoutCharacter(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (code - SDL_SCANCODE_1));
  }
  if (code == SDL_SCANCODE_0) return '0';
  if (code == SDL_SCANCODE_MINUS) return '-';
  if (code == SDL_SCANCODE_EQUALS) return '=';
  return 0;
}

struct Plain {
  SDL_Keycode sym;
  char code;
};
constexpr std::array kPlain = {
    Plain{SDLK_RETURN, '\r'},
    Plain{SDLK_KP_ENTER, '\r'},
    Plain{SDLK_BACKSPACE, '\b'},
    Plain{SDLK_ESCAPE, '\x1B'},
};

}  // namespace

KeyAction mapKeyDown(const SDL_Keysym& k) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0;
  const bool alt = (k.mod & KMOD_ALT) != 0;
  if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && alt) return {Kind::ToggleFullScreen, {}};
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  // F11 and F12 alone are the window's own; with a modifier they are the
  // PC's.
  if (!ctrl && !alt && !shift && k.sym == SDLK_F11) return {Kind::ToggleFullScreen, {}};
  if (!ctrl && !alt && !shift && k.sym == SDLK_F12) return {Kind::Screenshot, {}};
  // Ctrl+Pause is the Break key; keyboards without Pause have it on Scroll Lock.
  if (ctrl && (k.sym == SDLK_PAUSE || k.sym == SDLK_SCROLLLOCK)) return {Kind::Break, {}};
  const console::PcModifiers mods{shift, ctrl, alt};
  for (const auto& e : kExtended) {
    if (k.sym == e.sym) return key(console::pcKey(e.key, mods));
  }
  if ((k.mod & KMOD_NUM) == 0) {
    for (const auto& e : kKeypadCursor) {
      if (k.sym == e.sym) return key(console::pcKey(e.key, mods));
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
  // The left Alt with a character key gives that key's scan code, by its
  // place on the keyboard whatever the layout; the right one is AltGr on
  // many layouts, which types text instead.
  if ((k.mod & KMOD_LALT) != 0 && !ctrl) {
    if (const char scanCode = console::altCharacterScanCode(usLayoutCharacter(k.scancode))) {
      return extended(scanCode);
    }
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
