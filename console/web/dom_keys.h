// The browser's keyboard events as the PC keyboard gives them: a character as
// its code page 437 byte, a key without a character as NUL and its scan code,
// Ctrl with a letter as its control code, and Ctrl+Break as the Break.
#pragma once

#include <string>

#include "console/platform.h"

namespace web {

// What a `keydown` event says: `key` is the character or the key's name
// ("a", "ä", "ArrowUp", "Enter"), `code` the physical key ("KeyA", "Pause").
struct DomKey {
  std::string key;
  std::string code;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

struct PcKey {
  enum class Kind { None, Key, Break };
  Kind kind = Kind::None;
  console::Key key;
};

// Ctrl+C is the key with code 3: the console decides when it is the Break.
PcKey translateDomKey(const DomKey& event);

}  // namespace web
