/*
 * Converts code page 437 bytes to UTF-8 and back at run time. Outward, code points from kGlyphs go
 * through appendUtf8; inward, nextByte decodes and advances, and the two readers differ only in
 * what they do with its -1.
 */
#include "console/cp437.h"

namespace cp437 {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+2588, the glyph of byte DBh, becomes E2 96 88 here.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string glyphUtf8(std::uint8_t byte) {
  std::string out;
  appendUtf8(out, showsBlank(byte) ? U' ' : kGlyphs[byte]);
  return out;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) out += glyphUtf8(static_cast<std::uint8_t>(c));
  return out;
}

std::string printerUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes must bypass kGlyphs: there 0Ah is U+25D9, and the line feed would be lost.
    if (b < 0x80) {
      out += c;
    } else {
      appendUtf8(out, kGlyphs[b]);
    }
  }
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // Advances i even on malformed input, so the loop ends: E2h followed by "A" gives "?A".
    const int b = nextByte(utf8, i);
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

std::optional<std::string> fromUtf8Exactly(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = nextByte(utf8, i);
    if (b < 0) return std::nullopt;
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace cp437
