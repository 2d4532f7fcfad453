// Code page 437: the byte set of the PC text screen, and the compile-time
// turning of the screens' UTF-8 literals into those bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The glyph that each byte shows on the PC text screen.
inline constexpr std::array<char32_t, 256> kGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The byte for a code point, or -1 when code page 437 has none. ASCII, the
// control codes included, maps to itself, so "\x01" and "☺" both give 01h.
constexpr int fromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 1; b < 256; ++b) {
    if ((b < 0x20 || b >= 0x7F) && kGlyphs[static_cast<std::size_t>(b)] == cp) return b;
  }
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFFFFFF on a
// malformed sequence.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFFFFFF;
  }
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFFFFFF;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  return cp;
}

// The one decoder of UTF-8 text into code page 437: the byte of the
// character at s[i], or -1 for malformed UTF-8 or a character that the code
// page lacks; advances i past the character.
constexpr int nextByte(std::string_view s, std::size_t& i) {
  const char32_t cp = decodeUtf8(s, i);
  return cp == 0xFFFFFFFF ? -1 : fromUnicode(cp);
}

// Whether a byte shows as an empty cell: the blank itself, and 00h, 7Fh and
// FFh, which the screen draws as nothing.
constexpr bool showsBlank(std::uint8_t byte) {
  return byte == 0x20 || byte == 0x00 || byte == 0x7F || byte == 0xFF;
}

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);

// The glyph of a byte as the screen shows it, in UTF-8 (see showsBlank).
std::string glyphUtf8(std::uint8_t byte);

// A whole byte string in UTF-8 glyphs, for logs, snapshots and the print queue.
std::string toUtf8(std::string_view bytes);

// Printer bytes in UTF-8: the code page's letters, box and shade characters
// as their glyphs, ASCII and the printer's control bytes (CR, LF, form feed)
// as they are.
std::string printerUtf8(std::string_view bytes);

// UTF-8 to code page 437 at run time; characters without a byte become '?'.
std::string fromUtf8(std::string_view utf8);
// The same, but nothing when any character has no byte.
std::optional<std::string> fromUtf8Exactly(std::string_view utf8);

template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

template <std::size_t M>
struct Bytes {
  std::array<char, M> data{};
  constexpr std::string_view view() const { return {data.data(), M}; }
  constexpr operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
};

consteval std::size_t countCharacters(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) {
    if (nextByte(s, i) < 0) {
      throw "a screen text has malformed UTF-8 or a character that code page 437 lacks";
    }
  }
  return n;
}

template <Utf8Literal S>
consteval auto encode() {
  constexpr std::size_t kCount = countCharacters(S.view());
  Bytes<kCount> out{};
  std::size_t i = 0;
  for (std::size_t n = 0; n < kCount; ++n) {
    out.data[n] = static_cast<char>(static_cast<unsigned char>(nextByte(S.view(), i)));
  }
  return out;
}

// One static copy of each literal's bytes, so that views of it can stand in
// constant tables.
template <Utf8Literal S>
struct Encoded {
  static constexpr auto value = encode<S>();
};

namespace literals {
// "Sää on: "_cp is the code page 437 byte string of the text; a character that
// the code page lacks stops the build. It converts to std::string_view.
template <Utf8Literal S>
consteval const auto& operator""_cp() {
  return Encoded<S>::value;
}
}  // namespace literals

}  // namespace cp437
