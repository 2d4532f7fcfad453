#include "console/terminal/key_translator.h"

#include <curses.h>

#include <algorithm>
#include <optional>

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "console/platform.h"

namespace terminal {

namespace {

using console::extendedKey;
using console::Key;
namespace scan = console::scan;

constexpr int kCtrlC = 3;
constexpr int kEsc = 27;

using console::PcKey;
using console::PcModifiers;

constexpr PcKey kFunctionKeys[12] = {PcKey::F1, PcKey::F2,  PcKey::F3,  PcKey::F4,
                                     PcKey::F5, PcKey::F6,  PcKey::F7,  PcKey::F8,
                                     PcKey::F9, PcKey::F10, PcKey::F11, PcKey::F12};

// F1..F12 plain, with Shift, with Ctrl, with Ctrl and Shift and with Alt,
// the way xterm-like terminals number them as F1..F12, F13..F24, F25..F36,
// F37..F48 and F49..F60.
Key functionKey(int n) {
  if (n < 1 || n > 60) return {};
  const int group = (n - 1) / 12;
  const PcModifiers mods{group == 1 || group == 3, group == 2 || group == 3, group == 4};
  return console::pcKey(kFunctionKeys[(n - 1) % 12], mods);
}

// The modifiers of an xterm-style parameter: one more than a sum of Shift
// (1), Alt (2) and Ctrl (4); Meta (8) counts as Alt. Nothing for a value
// that is none.
std::optional<PcModifiers> modifiersOf(int value) {
  if (value < 1 || value > 16) return std::nullopt;
  const int bits = value - 1;
  return PcModifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

// The key of a control sequence's final byte and parameters ("Esc [ 1 ; 5
// D" is Ctrl+Left, "Esc [ 1 5 ; 2 ~" Shift+F5, "Esc [ Z" Shift+Tab), or
// an empty key for a sequence that is no key.
Key controlSequenceKey(const std::vector<int>& params, int final) {
  const int first = params.empty() ? 1 : params[0];
  const std::optional<PcModifiers> mods = modifiersOf(params.size() > 1 ? params[1] : 1);
  if (!mods || params.size() > 2) return {};
  if (final == 'Z')
    return params.empty() ? console::pcKey(PcKey::Tab, {true, false, false}) : Key{};
  struct Final {
    int byte;
    PcKey key;
  };
  static constexpr Final kFinals[] = {
      {'A', PcKey::Up},   {'B', PcKey::Down}, {'C', PcKey::Right}, {'D', PcKey::Left},
      {'H', PcKey::Home}, {'F', PcKey::End},  {'P', PcKey::F1},    {'Q', PcKey::F2},
      {'R', PcKey::F3},   {'S', PcKey::F4},
  };
  for (const Final& f : kFinals) {
    if (final == f.byte) return first == 1 ? console::pcKey(f.key, *mods) : Key{};
  }
  if (final != '~') return {};
  struct Numbered {
    int number;
    PcKey key;
  };
  static constexpr Numbered kNumbered[] = {
      {1, PcKey::Home},   {7, PcKey::Home},   {4, PcKey::End},    {8, PcKey::End},
      {2, PcKey::Insert}, {3, PcKey::Delete}, {5, PcKey::PageUp}, {6, PcKey::PageDown},
      {11, PcKey::F1},    {12, PcKey::F2},    {13, PcKey::F3},    {14, PcKey::F4},
      {15, PcKey::F5},    {17, PcKey::F6},    {18, PcKey::F7},    {19, PcKey::F8},
      {20, PcKey::F9},    {21, PcKey::F10},   {23, PcKey::F11},   {24, PcKey::F12},
  };
  for (const Numbered& k : kNumbered) {
    if (first == k.number) return console::pcKey(k.key, *mods);
  }
  return {};
}

// The key of "Esc O x", the keys that terminals send in application mode.
Key ss3Key(int final) { return final == 'Z' ? Key{} : controlSequenceKey({}, final); }

char keyCodeScanCode(int code) {
  switch (code) {
    case KEY_UP:
    case KEY_SR: return scan::kUp;
    case KEY_DOWN:
    case KEY_SF: return scan::kDown;
    case KEY_LEFT:
    case KEY_SLEFT: return scan::kLeft;
    case KEY_RIGHT:
    case KEY_SRIGHT: return scan::kRight;
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1: return scan::kHome;
    case KEY_END:
    case KEY_SEND:
    case KEY_C1: return scan::kEnd;
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3: return scan::kPageUp;
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3: return scan::kPageDown;
    case KEY_IC:
    case KEY_SIC: return scan::kInsert;
    case KEY_DC:
    case KEY_SDC: return scan::kDelete;
    case KEY_B2: return 0x4C;  // the keypad's 5
    case KEY_BTAB: return console::pcKey(PcKey::Tab, {true, false, false})[1];
    default: break;
  }
  return 0;
}

// The numbers of a control sequence's parameters, from `begin` up to `end`
// ("1;5" is 1 and 5; an empty one is 1); a byte that is no digit or ';'
// (a private marker) gives a number that no key has.
std::vector<int> parameters(const std::vector<RawInput>& inputs, std::size_t begin,
                            std::size_t end) {
  std::vector<int> numbers;
  if (begin == end) return numbers;
  int n = -1;
  for (std::size_t k = begin; k < end; ++k) {
    const int c = inputs[k].value;
    if (c == ';') {
      numbers.push_back(n < 0 ? 1 : n);
      n = -1;
    } else if (c >= '0' && c <= '9') {
      n = std::min((n < 0 ? 0 : n) * 10 + (c - '0'), 10000);
    } else {
      n = 10000;
    }
  }
  numbers.push_back(n < 0 ? 1 : n);
  return numbers;
}

}  // namespace

namespace {

// The length of the UTF-8 sequence that a byte starts, or 0 for a byte that
// starts none.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

void Utf8Assembler::byte(unsigned char b, std::vector<RawInput>& out) {
  if (!pending_.empty()) {
    if ((b & 0xC0) == 0x80) {
      pending_ += static_cast<char>(b);
      if (pending_.size() < sequenceLength(static_cast<unsigned char>(pending_[0]))) return;
      std::size_t i = 0;
      const char32_t cp = cp437::decodeUtf8(pending_, i);
      if (cp != 0xFFFFFFFF) out.push_back({false, static_cast<int>(cp)});
      pending_.clear();
      return;
    }
    pending_.clear();  // a broken sequence; the byte may start the next one
  }
  const std::size_t length = sequenceLength(b);
  if (length == 1) {
    out.push_back({false, b});
  } else if (length > 1) {
    pending_ = static_cast<char>(b);
  }
}

void Utf8Assembler::keyCode(int code, std::vector<RawInput>& out) {
  pending_.clear();
  out.push_back({true, code});
}

Key KeyTranslator::single(const RawInput& input) const {
  if (input.keyCode) {
    switch (input.value) {
      case KEY_BACKSPACE: return Key(1, '\b');
      case KEY_ENTER: return Key(1, '\r');
      default: break;
    }
    if (const auto it = extra_.find(input.value); it != extra_.end())
      return extendedKey(it->second);
    if (input.value >= KEY_F(1) && input.value <= KEY_F(60)) {
      return functionKey(input.value - KEY_F(0));
    }
    const char code = keyCodeScanCode(input.value);
    return code ? extendedKey(code) : Key{};
  }
  const int ch = input.value;
  if (ch == 0) return extendedKey(0x03);  // Ctrl+@ (Ctrl+Space)
  if (ch == 127) return Key(1, '\b');     // most terminals send DEL for Backspace
  if (ch < 0x80) return Key(1, static_cast<char>(ch));
  const int byte = cp437::fromUnicode(static_cast<char32_t>(ch));
  if (byte < 0) return {};  // a character the PC keyboard could not type
  return Key(1, static_cast<char>(static_cast<unsigned char>(byte)));
}

bool KeyTranslator::translate(const std::vector<RawInput>& inputs,
                              std::vector<console::Key>& keys) const {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const RawInput& in = inputs[i];
    if (!in.keyCode && in.value == kCtrlC) return true;
    if (!in.keyCode && in.value == kEsc && i + 1 < inputs.size() && !inputs[i + 1].keyCode) {
      const int next = inputs[i + 1].value;
      if (next == '[') {
        // A control sequence: parameters and intermediates up to a final byte.
        std::size_t j = i + 2;
        while (j < inputs.size() && !inputs[j].keyCode && inputs[j].value >= 0x20 &&
               inputs[j].value < 0x40) {
          ++j;
        }
        if (j < inputs.size() && !inputs[j].keyCode && inputs[j].value >= 0x40 &&
            inputs[j].value < 0x7F) {
          Key key = controlSequenceKey(parameters(inputs, i + 2, j), inputs[j].value);
          if (!key.empty()) keys.push_back(std::move(key));
          i = j;
          continue;
        }
        i = j - 1;  // a broken sequence: drop what was read of it
        continue;
      }
      if (next == '_' || next == ']') {
        // A string the terminal sends (an answer to the start-up queries
        // that came too late): everything up to ST (Esc \) or BEL is no
        // key.
        std::size_t j = i + 2;
        while (j < inputs.size() &&
               !(!inputs[j].keyCode &&
                 (inputs[j].value == '\a' || (inputs[j].value == kEsc && j + 1 < inputs.size() &&
                                              inputs[j + 1].value == '\\')))) {
          ++j;
        }
        i = j < inputs.size() && inputs[j].value == kEsc ? j + 1 : j;
        continue;
      }
      if (next == 'O' && i + 2 < inputs.size() && !inputs[i + 2].keyCode &&
          inputs[i + 2].value >= 0x40 && inputs[i + 2].value < 0x7F) {
        Key key = ss3Key(inputs[i + 2].value);
        if (!key.empty()) keys.push_back(std::move(key));
        i += 2;
        continue;
      }
      // A terminal whose Meta sends Esc gives Alt with a character key as
      // Esc and the character together; an Esc typed on its own comes alone.
      if (!in.alone && next > 0 && next < 0x80) {
        if (const char scanCode = console::altCharacterScanCode(static_cast<char>(next))) {
          keys.push_back(extendedKey(scanCode));
          ++i;
          continue;
        }
      }
    }
    Key key = single(in);
    if (!key.empty()) keys.push_back(std::move(key));
  }
  return false;
}

std::vector<RawInput> rawInputsFromBytes(std::string_view bytes) {
  std::vector<RawInput> inputs;
  Utf8Assembler assembler;
  for (const char b : bytes) assembler.byte(static_cast<unsigned char>(b), inputs);
  return inputs;
}

}  // namespace terminal
