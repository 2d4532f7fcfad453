// A real terminal for end-to-end tests: a tmux server of the test's own
// running one program in a window of a chosen size, with keys to send and
// the screen to read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace e2e {

struct CommandResult {
  int status = -1;  // as waitpid gives it
  std::string out;  // standard output
};

// Runs a program (no shell) and collects its standard output.
CommandResult runCommand(const std::vector<std::string>& argv);

using grilli::test::readFile;
using grilli::test::shellQuote;
using grilli::test::writeScript;

class TmuxSession {
 public:
  struct Options {
    int cols = 80;
    int rows = 25;
    std::string cwd;  // the directory the command starts in; the test's own when empty
  };

  // Starts the server and its window, running `shellCommand` with sh -c.
  explicit TmuxSession(const std::string& shellCommand);
  TmuxSession(const std::string& shellCommand, const Options& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The rows of the window as text; with `escapes` with the colour and
  // attribute sequences (capture-pane -e).
  std::vector<std::string> screen(bool escapes = false) const;
  std::string row(int row, bool escapes = false) const;  // 1-based

  // Key names as tmux knows them ("Escape", "Up", "F1", "C-c", "a"), one
  // send-keys each, with `gapSeconds` between them.
  void keys(const std::vector<std::string>& names, double gapSeconds = 0.1);
  // Text sent in one go, as a fast typist or a paste would.
  void type(const std::string& text);

  // Waits until the predicate holds for the screen; false after `timeout`.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& predicate,
               double timeoutSeconds = 10) const;
  bool waitForText(const std::string& text, double timeoutSeconds = 10) const;

  // A tmux format of the pane: "#{cursor_flag}", "#{alternate_on}" ...
  std::string format(const std::string& fmt) const;
  int panePid() const;
  void resize(int cols, int rows);
  // Every byte the program writes from now on goes to `file`.
  void recordOutput(const std::string& file);

  // Runs a tmux command on this server.
  CommandResult tmux(std::vector<std::string> args) const;

 private:
  // The server's socket (-S) lives in a directory of the session's own,
  // which goes with it: tmux leaves a socket behind when its server ends.
  grilli::test::TempDir socketDir_{"grilli-tmux"};
  std::string socket_ = (socketDir_.path() / "socket").string();
};

// Text of all rows joined with line ends, for failure messages.
std::string joined(const std::vector<std::string>& rows);

// The 1-based row that contains `text`, or 0.
int rowOf(const std::vector<std::string>& rows, const std::string& text);

}  // namespace e2e
