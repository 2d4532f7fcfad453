// The terminal's keys as the PC keyboard gives them: a character as its code
// page 437 byte, a key without a character as NUL and its scan code.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace terminal {

// One thing that the terminal library read: a character, or one of its
// KEY_ codes for a decoded key sequence.
struct RawInput {
  bool keyCode = false;
  int value = 0;  // the character's code point, or the KEY_ code
  // An Esc that a read of its own brought: the Esc key, typed before the
  // next key rather than held with it as Alt.
  bool alone = false;
};

// Turns the bytes that the terminal library reads one at a time into
// characters: a UTF-8 sequence into its code point, a byte that can neither
// start nor continue one dropped alone, so that the keys around it arrive. A
// sequence cut between two reads waits for its rest.
class Utf8Assembler {
 public:
  void byte(unsigned char b, std::vector<RawInput>& out);
  // A decoded key sequence: an unfinished character before it is dropped.
  void keyCode(int code, std::vector<RawInput>& out);

 private:
  std::string pending_;
};

class KeyTranslator {
 public:
  // `extraKeys` adds key codes that the terminal description defines at run
  // time (Ctrl with the cursor keys), each with its scan code.
  explicit KeyTranslator(std::map<int, char> extraKeys = {}) : extra_(std::move(extraKeys)) {}

  // Translates inputs that were read in one go, with nothing to wait for
  // between them, and appends their keys to `keys` in order. Ctrl+C is no
  // key: it stops the translation and returns true (a Break).
  //
  // Within one such run a control sequence ("Esc [ ...", "Esc O x") that
  // the terminal description lacks is read here: an xterm-style key with
  // its modifiers becomes the PC's key, any other is swallowed whole, so
  // that a strange key never reaches the program as an Esc; so is a string
  // the terminal sends ("Esc _ ... Esc \", "Esc ] ... BEL"). An Esc before a
  // letter, a digit, '-' or '=' is Alt with that key, the way a terminal
  // whose Meta sends Esc gives it; before any other character it is two
  // keys, Esc first.
  bool translate(const std::vector<RawInput>& inputs, std::vector<console::Key>& keys) const;

  // The key of a single input, or an empty key when the PC has none for it.
  console::Key single(const RawInput& input) const;

 private:
  std::map<int, char> extra_;
};

// Bytes the terminal sent before curses read its input (keys typed during
// the start-up queries) as inputs: characters, and the bytes of key
// sequences one by one.
std::vector<RawInput> rawInputsFromBytes(std::string_view bytes);

}  // namespace terminal
