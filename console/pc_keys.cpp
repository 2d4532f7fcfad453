#include "console/pc_keys.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace console {

namespace {

// The plain code of Tab is its character.
struct Codes {
  unsigned char plain, shift, ctrl, alt;
};

// In the order of PcKey. Shift leaves the cursor block as it is; Alt with
// it gives the enhanced keyboard's codes.
constexpr std::array<Codes, 23> kCodes = {{
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // PageUp
    {0x51, 0x51, 0x76, 0xA1},  // PageDown
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {'\t', 0x0F, 0x94, 0xA5},  // Tab
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
}};

// The letters' scan codes, row by row as the keyboard has them.
constexpr std::string_view kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr unsigned char kLetterRowStart[] = {0x10, 0x1E, 0x2C};

}  // namespace

Key pcKey(PcKey key, PcModifiers mods) {
  const Codes& c = kCodes[static_cast<std::size_t>(key)];
  const unsigned char code = mods.alt ? c.alt : mods.ctrl ? c.ctrl : mods.shift ? c.shift : c.plain;
  if (key == PcKey::Tab && code == '\t') return Key(1, '\t');
  return extendedKey(static_cast<char>(code));
}

char altCharacterScanCode(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::size_t row = 0; row < 3; ++row) {
    if (const auto at = kLetterRows[row].find(c); at != std::string_view::npos) {
      return static_cast<char>(kLetterRowStart[row] + at);
    }
  }
  if (c >= '1' && c <= '9') return static_cast<char>(0x78 + (c - '1'));
  if (c == '0') return static_cast<char>(0x81);
  if (c == '-') return static_cast<char>(0x82);
  if (c == '=') return static_cast<char>(0x83);
  return 0;
}

}  // namespace console
