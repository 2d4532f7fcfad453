// The keyboard buffer belongs to the machine, not to a program: the keys that
// a child program read but did not take go back to the program that started
// it, over a pipe that the child inherits, and wait there for that program's
// next look at the keyboard; those that a program leaves when an exec puts
// another in its place go to that program in its environment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace sys {

// The environment variable that names the inherited pipe to a child: its
// descriptor and its inode, "FD:INODE", so that no other descriptor of the
// same number is ever written to.
inline constexpr char kKeysBackVariable[] = "GRILLI_KEYS_BACK";

// The keys as the PC's buffer holds them: a character, or NUL and a scan code.
std::string encodeKeys(const std::vector<console::Key>& keys);
std::vector<console::Key> decodeKeys(std::string_view bytes);

// The environment variable that hands the keys left in the buffer to the
// program that an exec puts in this one's place: their bytes as above, in
// hexadecimal.
inline constexpr char kKeysAheadVariable[] = "GRILLI_KEYS_AHEAD";
// Its entry for `keys` ("NAME=hex"), no more of them than the next
// program's buffer keeps.
std::string keysAheadEntry(const std::vector<console::Key>& keys);
// The keys that an exec handed to this program, taken out of the
// environment, so that no program this one starts takes them again; none
// for a value that is not such keys.
std::vector<console::Key> takeKeysAhead();

// The starting program's end of the pipe: made before the child starts and
// read once it has ended. Without a pipe from the system the child's keys
// are lost, as they would be without this.
class KeysBackPipe {
 public:
  KeysBackPipe();
  ~KeysBackPipe();
  KeysBackPipe(const KeysBackPipe&) = delete;
  KeysBackPipe& operator=(const KeysBackPipe&) = delete;

  // The environment entry for the child, and the descriptor it must
  // inherit; empty and -1 without a pipe.
  std::string environmentEntry() const;
  int childFd() const { return write_; }
  // What the children handed back, once they have ended.
  std::vector<console::Key> take();

 private:
  int read_ = -1;
  int write_ = -1;
};

// The child's end: hands `keys` to the program that started this one when
// the environment names its pipe; otherwise does nothing. A pipe that is
// full, or whose reader has gone with its program, loses the keys and never
// holds up or ends this program.
void handBackKeys(const std::vector<console::Key>& keys);

// A program that a command of one of the game's programs started (its
// environment names that program's pipe) ends with it: with the hang-up
// when its parent ends (the command's shell, which ends with the starter).
// False when the starter has gone already, and the program should not run.
bool endWithStarter();

}  // namespace sys
