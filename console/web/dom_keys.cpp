#include "console/web/dom_keys.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace web {

namespace {

namespace scan = console::scan;

struct NamedKey {
  std::string_view name;
  char plain;
  char withCtrl;  // 0: Ctrl gives the plain scan code
};

// The keys without a character, by the browser's names. The Ctrl variants
// are the PC's own scan codes for them.
constexpr std::array<NamedKey, 10> kNamedKeys = {{
    {"ArrowUp", scan::kUp, static_cast<char>(0x8D)},
    {"ArrowDown", scan::kDown, static_cast<char>(0x91)},
    {"ArrowLeft", scan::kLeft, 0x73},
    {"ArrowRight", scan::kRight, 0x74},
    {"Home", scan::kHome, 0x77},
    {"End", scan::kEnd, 0x75},
    {"PageUp", scan::kPageUp, static_cast<char>(0x84)},
    {"PageDown", scan::kPageDown, 0x76},
    {"Insert", scan::kInsert, static_cast<char>(0x92)},
    {"Delete", scan::kDelete, static_cast<char>(0x93)},
}};

// The one-character keys that have a name of their own.
struct ControlKey {
  std::string_view name;
  char byte;
};
constexpr std::array<ControlKey, 4> kControlKeys = {{
    {"Enter", '\r'},
    {"Backspace", '\b'},
    {"Tab", '\t'},
    {"Escape", '\x1b'},
}};

// F1..F12 plain, with Shift, with Ctrl and with Alt (F1..F10 run on from
// the first code, F11 and F12 from the second).
struct FunctionRow {
  int first;
  int f11;
};
constexpr FunctionRow kPlainF{0x3B, 0x85}, kShiftF{0x54, 0x87}, kCtrlF{0x5E, 0x89},
    kAltF{0x68, 0x8B};

PcKey key(console::Key k) { return {PcKey::Kind::Key, std::move(k)}; }
PcKey extended(char scanCode) { return key(console::extendedKey(scanCode)); }

int functionNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int n = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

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

  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return extended(event.ctrl && k.withCtrl ? k.withCtrl : k.plain);
  }
  if (const int f = functionNumber(name)) {
    const FunctionRow row = event.alt     ? kAltF
                            : event.ctrl  ? kCtrlF
                            : event.shift ? kShiftF
                                          : kPlainF;
    return extended(static_cast<char>(f <= 10 ? row.first + f - 1 : row.f11 + f - 11));
  }
  if (name == "Tab" && event.shift) return extended(0x0F);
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
  if (event.alt && !event.ctrl) return {};
  const int byte = cp437::fromUnicode(cp);
  if (byte <= 0 || byte == 0x7F) return {};  // a character the PC keyboard could not type
  return key(console::Key(1, static_cast<char>(static_cast<unsigned char>(byte))));
}

}  // namespace web
