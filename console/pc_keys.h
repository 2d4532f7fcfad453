// The PC keyboard's codes for the keys without a character and for Alt with
// a character key, with each combination of Shift, Ctrl and Alt, in one
// table that every front end translates its own key events through, so that
// a key gives the same code whichever way the player reaches the machine.
#pragma once

#include "console/platform.h"

namespace console {

// The keys without a character, by their place on the PC keyboard.
enum class PcKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Tab,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key that the PC gives for `key` with `mods`, held in the PC's order
// of precedence (Alt before Ctrl before Shift): NUL and a scan code, or Tab's
// own character.
Key pcKey(PcKey key, PcModifiers mods);

// The scan code that Alt gives with a letter (either case), a digit, '-' or
// '=' on the PC's US layout, or 0 for any other character.
char altCharacterScanCode(char c);

}  // namespace console
