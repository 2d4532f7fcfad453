#include "console/terminal/key_translator.h"

#include <curses.h>

#include "console/cp437.h"
#include "console/platform.h"

namespace terminal {

namespace {

using console::extendedKey;
using console::Key;
namespace scan = console::scan;

constexpr int kCtrlC = 3;
constexpr int kEsc = 27;

// Scan codes of F1..F12 plain, with Shift, with Ctrl and with Alt, the way
// xterm-like terminals number them as F1..F12, F13..F24, F25..F36 and
// F49..F60.
constexpr char kFunctionPlain[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F,       0x40,
                                     0x41, 0x42, 0x43, 0x44, scan::kF11, scan::kF12};
char functionScanCode(int n) {
  const auto pick = [](int i, int first, int f11) {
    return static_cast<char>(i < 10 ? first + i : f11 + (i - 10));
  };
  if (n >= 1 && n <= 12) return kFunctionPlain[n - 1];
  if (n >= 13 && n <= 24) return pick(n - 13, 0x54, 0x87);  // Shift
  if (n >= 25 && n <= 36) return pick(n - 25, 0x5E, 0x89);  // Ctrl
  if (n >= 49 && n <= 60) return pick(n - 49, 0x68, 0x8B);  // Alt
  return 0;
}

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
    case KEY_B2: return 0x4C;    // the keypad's 5
    case KEY_BTAB: return 0x0F;  // Shift+Tab
    default: break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(63)) return functionScanCode(code - KEY_F(0));
  return 0;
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
        i += 2;
        continue;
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
