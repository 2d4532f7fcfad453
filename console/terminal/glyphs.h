// What each code page 437 byte looks like in the player's terminal.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace terminal {

// A plain ASCII character that resembles the byte's glyph, for terminals
// whose character set lacks the glyph (box lines become - | +, shades #).
char asciiLookalike(std::uint8_t byte);

// The character drawn for each byte: the code page 437 glyph where the
// terminal's character set has it, otherwise the ASCII look-alike. 00h, 7Fh
// and FFh are drawn as a blank.
class GlyphTable {
 public:
  explicit GlyphTable(const std::function<bool(char32_t)>& canEncode);
  wchar_t at(std::uint8_t byte) const { return glyphs_[byte]; }

 private:
  std::array<wchar_t, 256> glyphs_{};
};

// Whether the current LC_CTYPE can encode the code point.
bool localeCanEncode(char32_t cp);

}  // namespace terminal
