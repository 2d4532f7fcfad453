// The PC's codes for the extended keys with Shift, Ctrl or Alt, and for Alt
// with a character key, as the keyboard gives them (NUL and the code), with
// what xterm sends for each and, for each front end, whether the key can
// reach it at all. Every front end's key translation is checked against
// these same rows, so that one key gives one code whichever way the player
// reaches the machine.
#pragma once

namespace grilli::test {

// One modifier to a row; combinations have no rows. The enumerators' values are not the numbers
// xterm puts in its sequences, which are 2 for Shift, 3 for Alt and 5 for Ctrl, so a cast from one
// to the other would be wrong.
enum class Mod { Shift, Ctrl, Alt };

// Why a front end never sees a key, or nullptr where it does.
struct Unreachable {
  // Set for Alt+F4 alone, as is `window`.
  const char* terminal;
  const char* window;
  // Set for Alt+F4 and also for F11 and F12 with each of the three modifiers, so a browser check
  // has more rows to pass over than the other two.
  const char* browser;
};

// The rows fill these fields by position, so a field that is moved or inserted means changing
// every row of the table with it.
struct PcKeyRow {
  // A key without a character by name ("Left", "PageUp", "Tab", "F1"), or
  // the one character a character key types on the US layout ("q", "1").
  const char* key;
  // Part of what identifies a row: "F1" stands in the table three times, with codes 0x54, 0x5E and
  // 0x68, so a search by key name alone finds only one of them. Character keys have rows for Alt
  // only.
  Mod mod;
  // The second byte, after the NUL; no two rows share one. F1 to F10 run on without a gap within
  // each modifier, so Ctrl+F5 is 0x5E + 4 = 0x62, but F11 and F12 lie apart, from 0x87 on. Letters
  // follow the keyboard's rows and not the alphabet: q to p are 0x10 to 0x19, and a starts again
  // at 0x1E. Codes from 0x80 up turn negative in a signed char (0x84 becomes -124), so convert a
  // received byte to unsigned char before comparing.
  int code;
  // Named keys carry the modifier as a number after the semicolon: Ctrl+Left is ESC [ 1 ; 5 D, and
  // Shift+F5 is ESC [ 15 ; 2 ~. Shift+Tab has a sequence of its own without that number. Alt with
  // a character is ESC and then the character. The escape is written in octal because that form
  // ends after three digits: "\0331" is ESC and "1", whereas a hex escape would take the 1, or a
  // letter such as e, as a further digit.
  const char* xtermBytes;
  // The three reasons stand in the order terminal, window, browser. A row with a reason still
  // holds its code and bytes, so a check has to look here first to learn whether the key can be
  // expected at all.
  Unreachable unreachable;
};

// Grouped by kind of key and then by modifier, not sorted by code, so look a row up by walking the
// table. Being inline, it is one and the same array in every source file that includes it.
inline constexpr PcKeyRow kPcKeyRows[] = {
    {"Left", Mod::Ctrl, 0x73, "\033[1;5D", {nullptr, nullptr, nullptr}},
    {"Right", Mod::Ctrl, 0x74, "\033[1;5C", {nullptr, nullptr, nullptr}},
    {"Home", Mod::Ctrl, 0x77, "\033[1;5H", {nullptr, nullptr, nullptr}},
    {"End", Mod::Ctrl, 0x75, "\033[1;5F", {nullptr, nullptr, nullptr}},
    {"PageUp", Mod::Ctrl, 0x84, "\033[5;5~", {nullptr, nullptr, nullptr}},
    {"PageDown", Mod::Ctrl, 0x76, "\033[6;5~", {nullptr, nullptr, nullptr}},
    {"Tab", Mod::Shift, 0x0F, "\033[Z", {nullptr, nullptr, nullptr}},
    {"F1", Mod::Shift, 0x54, "\033[1;2P", {nullptr, nullptr, nullptr}},
    {"F2", Mod::Shift, 0x55, "\033[1;2Q", {nullptr, nullptr, nullptr}},
    {"F3", Mod::Shift, 0x56, "\033[1;2R", {nullptr, nullptr, nullptr}},
    {"F4", Mod::Shift, 0x57, "\033[1;2S", {nullptr, nullptr, nullptr}},
    {"F5", Mod::Shift, 0x58, "\033[15;2~", {nullptr, nullptr, nullptr}},
    {"F6", Mod::Shift, 0x59, "\033[17;2~", {nullptr, nullptr, nullptr}},
    {"F7", Mod::Shift, 0x5A, "\033[18;2~", {nullptr, nullptr, nullptr}},
    {"F8", Mod::Shift, 0x5B, "\033[19;2~", {nullptr, nullptr, nullptr}},
    {"F9", Mod::Shift, 0x5C, "\033[20;2~", {nullptr, nullptr, nullptr}},
    {"F10", Mod::Shift, 0x5D, "\033[21;2~", {nullptr, nullptr, nullptr}},
    {"F11",
     Mod::Shift,
     0x87,
     "\033[23;2~",
     {nullptr, nullptr,
      "the page leaves F11 and F12 to the browser (full screen, developer tools)"}},
    {"F12",
     Mod::Shift,
     0x88,
     "\033[24;2~",
     {nullptr, nullptr,
      "the page leaves F11 and F12 to the browser (full screen, developer tools)"}},
    {"F1", Mod::Ctrl, 0x5E, "\033[1;5P", {nullptr, nullptr, nullptr}},
    {"F2", Mod::Ctrl, 0x5F, "\033[1;5Q", {nullptr, nullptr, nullptr}},
    {"F3", Mod::Ctrl, 0x60, "\033[1;5R", {nullptr, nullptr, nullptr}},
    {"F4", Mod::Ctrl, 0x61, "\033[1;5S", {nullptr, nullptr, nullptr}},
    {"F5", Mod::Ctrl, 0x62, "\033[15;5~", {nullptr, nullptr, nullptr}},
    {"F6", Mod::Ctrl, 0x63, "\033[17;5~", {nullptr, nullptr, nullptr}},
    {"F7", Mod::Ctrl, 0x64, "\033[18;5~", {nullptr, nullptr, nullptr}},
    {"F8", Mod::Ctrl, 0x65, "\033[19;5~", {nullptr, nullptr, nullptr}},
    {"F9", Mod::Ctrl, 0x66, "\033[20;5~", {nullptr, nullptr, nullptr}},
    {"F10", Mod::Ctrl, 0x67, "\033[21;5~", {nullptr, nullptr, nullptr}},
    {"F11",
     Mod::Ctrl,
     0x89,
     "\033[23;5~",
     {nullptr, nullptr,
      "the page leaves F11 and F12 to the browser (full screen, developer tools)"}},
    {"F12",
     Mod::Ctrl,
     0x8A,
     "\033[24;5~",
     {nullptr, nullptr,
      "the page leaves F11 and F12 to the browser (full screen, developer tools)"}},
    {"F1", Mod::Alt, 0x68, "\033[1;3P", {nullptr, nullptr, nullptr}},
    {"F2", Mod::Alt, 0x69, "\033[1;3Q", {nullptr, nullptr, nullptr}},
    {"F3", Mod::Alt, 0x6A, "\033[1;3R", {nullptr, nullptr, nullptr}},
    {"F4",
     Mod::Alt,
     0x6B,
     "\033[1;3S",
     {"the window manager closes the window with it",
      "the window manager closes the window with it",
      "the window manager closes the window with it"}},
    {"F5", Mod::Alt, 0x6C, "\033[15;3~", {nullptr, nullptr, nullptr}},
    {"F6", Mod::Alt, 0x6D, "\033[17;3~", {nullptr, nullptr, nullptr}},
    {"F7", Mod::Alt, 0x6E, "\033[18;3~", {nullptr, nullptr, nullptr}},
    {"F8", Mod::Alt, 0x6F, "\033[19;3~", {nullptr, nullptr, nullptr}},
    {"F9", Mod::Alt, 0x70, "\033[20;3~", {nullptr, nullptr, nullptr}},
    {"F10", Mod::Alt, 0x71, "\033[21;3~", {nullptr, nullptr, nullptr}},
    {"F11",
     Mod::Alt,
     0x8B,
     "\033[23;3~",
     {nullptr, nullptr,
      "the page leaves F11 and F12 to the browser (full screen, developer tools)"}},
    {"F12",
     Mod::Alt,
     0x8C,
     "\033[24;3~",
     {nullptr, nullptr,
      "the page leaves F11 and F12 to the browser (full screen, developer tools)"}},
    {"q", Mod::Alt, 0x10, "\033q", {nullptr, nullptr, nullptr}},
    {"w", Mod::Alt, 0x11, "\033w", {nullptr, nullptr, nullptr}},
    {"e", Mod::Alt, 0x12, "\033e", {nullptr, nullptr, nullptr}},
    {"r", Mod::Alt, 0x13, "\033r", {nullptr, nullptr, nullptr}},
    {"t", Mod::Alt, 0x14, "\033t", {nullptr, nullptr, nullptr}},
    {"y", Mod::Alt, 0x15, "\033y", {nullptr, nullptr, nullptr}},
    {"u", Mod::Alt, 0x16, "\033u", {nullptr, nullptr, nullptr}},
    {"i", Mod::Alt, 0x17, "\033i", {nullptr, nullptr, nullptr}},
    {"o", Mod::Alt, 0x18, "\033o", {nullptr, nullptr, nullptr}},
    {"p", Mod::Alt, 0x19, "\033p", {nullptr, nullptr, nullptr}},
    {"a", Mod::Alt, 0x1E, "\033a", {nullptr, nullptr, nullptr}},
    {"s", Mod::Alt, 0x1F, "\033s", {nullptr, nullptr, nullptr}},
    {"d", Mod::Alt, 0x20, "\033d", {nullptr, nullptr, nullptr}},
    {"f", Mod::Alt, 0x21, "\033f", {nullptr, nullptr, nullptr}},
    {"g", Mod::Alt, 0x22, "\033g", {nullptr, nullptr, nullptr}},
    {"h", Mod::Alt, 0x23, "\033h", {nullptr, nullptr, nullptr}},
    {"j", Mod::Alt, 0x24, "\033j", {nullptr, nullptr, nullptr}},
    {"k", Mod::Alt, 0x25, "\033k", {nullptr, nullptr, nullptr}},
    {"l", Mod::Alt, 0x26, "\033l", {nullptr, nullptr, nullptr}},
    {"z", Mod::Alt, 0x2C, "\033z", {nullptr, nullptr, nullptr}},
    {"x", Mod::Alt, 0x2D, "\033x", {nullptr, nullptr, nullptr}},
    {"c", Mod::Alt, 0x2E, "\033c", {nullptr, nullptr, nullptr}},
    {"v", Mod::Alt, 0x2F, "\033v", {nullptr, nullptr, nullptr}},
    {"b", Mod::Alt, 0x30, "\033b", {nullptr, nullptr, nullptr}},
    {"n", Mod::Alt, 0x31, "\033n", {nullptr, nullptr, nullptr}},
    {"m", Mod::Alt, 0x32, "\033m", {nullptr, nullptr, nullptr}},
    {"1", Mod::Alt, 0x78, "\0331", {nullptr, nullptr, nullptr}},
    {"2", Mod::Alt, 0x79, "\0332", {nullptr, nullptr, nullptr}},
    {"3", Mod::Alt, 0x7A, "\0333", {nullptr, nullptr, nullptr}},
    {"4", Mod::Alt, 0x7B, "\0334", {nullptr, nullptr, nullptr}},
    {"5", Mod::Alt, 0x7C, "\0335", {nullptr, nullptr, nullptr}},
    {"6", Mod::Alt, 0x7D, "\0336", {nullptr, nullptr, nullptr}},
    {"7", Mod::Alt, 0x7E, "\0337", {nullptr, nullptr, nullptr}},
    {"8", Mod::Alt, 0x7F, "\0338", {nullptr, nullptr, nullptr}},
    {"9", Mod::Alt, 0x80, "\0339", {nullptr, nullptr, nullptr}},
    {"0", Mod::Alt, 0x81, "\0330", {nullptr, nullptr, nullptr}},
    {"-", Mod::Alt, 0x82, "\033-", {nullptr, nullptr, nullptr}},
    {"=", Mod::Alt, 0x83, "\033=", {nullptr, nullptr, nullptr}},
};

}  // namespace grilli::test
