#include "console/web/dom_keys.h"

#include <array>
#include <string_view>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace web {

namespace {

using console::PcModifiers;
using Pc = console::PcKey;

// The keys without a character, by the browser's names.
struct NamedKey {
  std::string_view name;
  Pc key;
};
constexpr std::array<NamedKey, 23> kNamedKeys = {{
    {"ArrowUp", Pc::Up},     {"ArrowDown", Pc::Down},
    {"ArrowLeft", Pc::Left}, {"ArrowRight", Pc::Right},
    {"Home", Pc::Home},      {"End", Pc::End},
    {"PageUp", Pc::PageUp},  {"PageDown", Pc::PageDown},
    {"Insert", Pc::Insert},  {"Delete", Pc::Delete},
    {"Tab", Pc::Tab},        {"F1", Pc::F1},
    {"F2", Pc::F2},          {"F3", Pc::F3},
    {"F4", Pc::F4},          {"F5", Pc::F5},
    {"F6", Pc::F6},          {"F7", Pc::F7},
    {"F8", Pc::F8},          {"F9", Pc::F9},
    {"F10", Pc::F10},        {"F11", Pc::F11},
    {"F12", Pc::F12},
}};

// The one-character keys that have a name of their own.
struct ControlKey {
  std::string_view name;
  char byte;
};
constexpr std::array<ControlKey, 3> kControlKeys = {{
    {"Enter", '\r'},
    {"Backspace", '\b'},
    {"Escape", '\x1b'},
}};

// The character that a physical key ("KeyQ", "Digit1", "Minus") has on the
// PC's US layout, which is what Alt gives the scan code of; 0 for any other.
char usLayoutCharacter(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return code[3];
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return code[5];
  }
  if (code == "Minus") return '-';
  if (code == "Equal") return '=';
  return 0;
}

PcKey key(console::Key k) { return {PcKey::Kind::Key, std::move(k)}; }
PcKey extended(char scanCode) { return key(console::extendedKey(scanCode)); }

// The key's one code point, or 0 when the name is not a single character.
char32_t singleCharacter(std::string_view name) {
  std::size_t i = 0;
  if (name.empty()) return 0;
  const char32_t cp = cp437::decodeUtf8(name, i);
  return i == name.size() && cp != 0xFFFFFFFF ? cp : 0;
}

}  // namespace

PcKey translateDomKey(const DomKey& event) {
  const std::string_view name = event.key;
  // Ctrl+Pause is Break; browsers name it "Pause" or "Cancel".
  if (event.code == "Pause" || name == "Pause" || name == "Cancel") {
    return event.ctrl ? PcKey{PcKey::Kind::Break, {}} : PcKey{};
  }

  const PcModifiers mods{event.shift, event.ctrl, event.alt};
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return key(console::pcKey(k.key, mods));
  }
  for (const ControlKey& k : kControlKeys) {
    if (name == k.name) return key(console::Key(1, k.byte));
  }

  const char32_t cp = singleCharacter(name);
  if (cp == 0 || cp < 0x20) return {};
  // Ctrl with a letter gives its control code. Ctrl and Alt together is
  // AltGr on many layouts, which types the character it shows.
  if (event.ctrl && !event.alt) {
    char32_t letter = cp;
    if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    if (letter < 'a' || letter > 'z') return {};
    return key(console::Key(1, static_cast<char>(letter - 'a' + 1)));
  }
  // Alt with a character key gives that key's scan code, by its place on
  // the keyboard whatever the layout.
  if (event.alt && !event.ctrl) {
    const char scanCode = console::altCharacterScanCode(usLayoutCharacter(event.code));
    return scanCode ? extended(scanCode) : PcKey{};
  }
  const int byte = cp437::fromUnicode(cp);
  if (byte <= 0 || byte == 0x7F) return {};  // a character the PC keyboard could not type
  return key(console::Key(1, static_cast<char>(static_cast<unsigned char>(byte))));
}

}  // namespace web
