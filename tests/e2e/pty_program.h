// One program on a pseudo-terminal of the test's own, with nothing between
// them: the test is the terminal. It reads what the program writes (or
// leaves it unread, so that the program's output backs up), sends the bytes
// a terminal sends, changes the size, and sees how and when the program
// ended. The program holds only its own end of the terminal, opened by name.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class PtyProgram {
 public:
  struct Options {
    std::vector<std::string> argv;  // argv[0] looked up on PATH
    // Entries ("NAME=value") set on top of this process's environment, and
    // names taken out of it.
    std::vector<std::string> set;
    std::vector<std::string> unset;
    unsigned short rows = 25;
    unsigned short cols = 80;
  };
  // Starts the program; a failure to start is a failed assertion of the
  // caller's (check with `started`).
  explicit PtyProgram(const Options& options);
  // Kills the program if it still runs, and reaps it.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Reads what the program writes until `text` has come after the mark
  // (see `send`); the seconds from the start until then, or -1.
  double readUntil(const std::string& text, double timeoutSeconds = 30);
  // Bytes the terminal sends. What the program writes meanwhile is read, so
  // that neither side waits for the other however much is sent; the mark
  // moves to the end of what was read before. False when not all of it went
  // within `timeoutSeconds`.
  bool send(const std::string& bytes, double timeoutSeconds = 10);
  // A new size, as a terminal window gives it (the program gets SIGWINCH).
  void resize(unsigned short rows, unsigned short cols);
  // The bytes the program has written and the test has not read yet.
  int unreadBytes() const;

  // The wait status once the program has ended within `timeoutSeconds`.
  std::optional<int> end(double timeoutSeconds);
  // Resident memory of the program now, and at its highest, in KiB (from
  // /proc), or -1 when it has ended.
  long residentKiB() const;
  long peakResidentKiB() const;

  const std::string& output() const { return output_; }
  std::size_t mark() const { return mark_; }
  std::string since(std::size_t from) const { return output_.substr(from); }

 private:
  // Reads what is there now, waiting at most `waitMs` for the first byte;
  // false at the end of the terminal.
  bool readSome(int waitMs);
  long statusField(const char* name) const;

  pid_t pid_ = -1;
  int master_ = -1;
  std::chrono::steady_clock::time_point started_;
  std::string output_;
  std::size_t mark_ = 0;
};

}  // namespace e2e
