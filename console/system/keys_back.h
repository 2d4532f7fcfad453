// The keyboard buffer belongs to the machine, not to a program: the keys that
// a child program read but did not take go back to the program that started
// it, over a pipe that the child inherits, and wait there for that program's
// next look at the keyboard.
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
