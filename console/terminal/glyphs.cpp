#include "console/terminal/glyphs.h"

#include <climits>
#include <cwchar>

#include "console/cp437.h"

namespace terminal {

namespace {

// Look-alikes for 80h..AFh.
constexpr char kLetters[49] =
    "CueaaaaceeeiiiAA"   // 80: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 90: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--//!<>";  // A0: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
// Look-alikes for E0h..FFh.
constexpr char kGreekAndMaths[33] =
    "aBGpSsutFOOd8fen"   // E0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><||/~o..vn2# ";  // F0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp

}  // namespace

char asciiLookalike(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  switch (byte) {
    case 0x10:
    case 0x1A: return '>';
    case 0x11:
    case 0x1B: return '<';
    case 0x18:
    case 0x1E: return '^';
    case 0x19:
    case 0x1F: return 'v';
    case 0x12:
    case 0x17:
    case 0x1D: return '|';
    case 0x13: return '!';
    case 0x16: return '_';
    case 0x01:
    case 0x02: return 'o';
    default:
      if (cp437::showsBlank(byte)) return ' ';
      break;
  }
  if (byte < 0x20) return '*';
  if (byte < 0xB0) return kLetters[byte - 0x80];
  // Shades and blocks.
  if (byte <= 0xB2 || (byte >= 0xDB && byte <= 0xDF) || byte == 0xFE) return '#';
  // Box drawing: straight lines keep their direction, the rest are joints.
  if (byte == 0xB3 || byte == 0xBA) return '|';
  if (byte == 0xC4) return '-';
  if (byte == 0xCD) return '=';
  if (byte < 0xE0) return '+';
  return kGreekAndMaths[byte - 0xE0];
}

GlyphTable::GlyphTable(const std::function<bool(char32_t)>& canEncode) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const char32_t glyph = cp437::kGlyphs[byte];
    wchar_t shown = static_cast<wchar_t>(asciiLookalike(byte));
    if (!cp437::showsBlank(byte) && canEncode(glyph)) {
      shown = static_cast<wchar_t>(glyph);
    }
    glyphs_[byte] = shown;
  }
}

bool localeCanEncode(char32_t cp) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buffer, static_cast<wchar_t>(cp), &state) != static_cast<std::size_t>(-1);
}

}  // namespace terminal
