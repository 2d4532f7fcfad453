/*
 * Drives a program inside a detached tmux server and reads its screen back as text, so that tests
 * can act on what a user would see. Each action runs the tmux client as a child process through
 * runCommand, with the socket in socket_ naming the server to talk to. The constructor starts the
 * server and the session "e2e", which the later calls address by name, and the destructor kills
 * the server. Since programs draw in their own time, tests send input and then poll the screen
 * with waitFor or waitForText.
 */
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/tool_process.h"

namespace e2e {

// Blocks until the child closes its output and exits. The status is the raw one from waitpid, so
// an exit code of 1 appears as 256.
CommandResult runCommand(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const grilli::test::ChildFd devNull("/dev/null", O_RDONLY);
  sys::ProcessStart start = grilli::test::toolStart(argv);
  start.stdinFd = devNull.get();
  start.stdoutFd = out[1];
  const sys::StartedProcess child = sys::startProcess(start);
  // The parent must drop its own write end, or the read loop below would never see the end of the
  // output.
  close(out[1]);
  CommandResult result;
  if (child.pid < 0) {
    close(out[0]);
    result.status = 127 << 8;  // as a shell tells of a program it cannot run
    return result;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // Waiting comes after draining the pipe: a child with more output than the pipe holds would
  // otherwise block in write and never exit.
  waitpid(child.pid, &result.status, 0);
  return result;
}

// Numbers rows from 1, as rowOf does: {"a", "b"} becomes "1|a\n2|b\n".
std::string joined(const std::vector<std::string>& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    out += std::to_string(i + 1) + "|" + rows[i] + "\n";
  }
  return out;
}

// Gives the first matching row, counted from 1, so 0 is free to mean not found.
int rowOf(const std::vector<std::string>& rows, const std::string& text) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
  }
  return 0;
}

TmuxSession::TmuxSession(const std::string& shellCommand) : TmuxSession(shellCommand, Options{}) {}

// The variables are removed from the test process itself and stay removed after the session ends.
// With the status line off, the pane gets all of options.rows.
TmuxSession::TmuxSession(const std::string& shellCommand, const Options& options) {
  unsetenv("TMUX");  // a test run inside tmux must not reach the outer server
  // The programs see tmux as it is, whatever the terminal the tests run in
  // claims or the player's choice of picture.
  unsetenv("COLORTERM");
  unsetenv("GRILLI_GRAPHICS");
  const std::string cwd = options.cwd.empty() ? std::string(".") : options.cwd;
  // The options come before the window, so the program starts at its size.
  const CommandResult r = tmux({"start-server",
                                ";",
                                "set",
                                "-g",
                                "status",
                                "off",
                                ";",
                                "set",
                                "-g",
                                "exit-empty",
                                "off",
                                ";",
                                "new-session",
                                "-d",
                                "-s",
                                "e2e",
                                "-x",
                                std::to_string(options.cols),
                                "-y",
                                std::to_string(options.rows),
                                "-c",
                                cwd,
                                shellCommand});
  if (r.status != 0) throw std::runtime_error("tmux did not start: " + r.out);
}

TmuxSession::~TmuxSession() { tmux({"kill-server"}); }

CommandResult TmuxSession::tmux(std::vector<std::string> args) const {
  // An empty configuration keeps the user's own tmux settings out of the tests.
  std::vector<std::string> argv = {"tmux", "-S", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return runCommand(argv);
}

std::vector<std::string> TmuxSession::screen(bool escapes) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", "e2e"};
  if (escapes) args.push_back("-e");
  const std::string text = tmux(args).out;
  std::vector<std::string> rows;
  std::size_t start = 0;
  // A final newline adds no extra row, but blank lines between others are kept: "a\n\nb\n" gives
  // "a", "", "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    rows.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// Rows count from 1; one outside the screen gives an empty string, just as a blank row does.
std::string TmuxSession::row(int row, bool escapes) const {
  const std::vector<std::string> rows = screen(escapes);
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)]
                                                          : std::string();
}

void TmuxSession::keys(const std::vector<std::string>& names, double gapSeconds) {
  for (const std::string& name : names) {
    tmux({"send-keys", "-t", "e2e", name});
    std::this_thread::sleep_for(std::chrono::duration<double>(gapSeconds));
  }
}

// With -l the text goes in literally, so "Enter" is typed as five letters, whereas keys would
// press the key.
void TmuxSession::type(const std::string& text) { tmux({"send-keys", "-t", "e2e", "-l", text}); }

bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& predicate,
                          double timeoutSeconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    // The screen is checked before the clock, so even a timeout of zero gets one look.
    if (predicate(screen())) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

// The text must lie within a single row; a match broken by a line wrap is not found.
bool TmuxSession::waitForText(const std::string& text, double timeoutSeconds) const {
  return waitFor(
      [&](const std::vector<std::string>& rows) {
        for (const std::string& r : rows) {
          if (r.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeoutSeconds);
}

std::string TmuxSession::format(const std::string& fmt) const {
  std::string out = tmux({"display-message", "-p", "-t", "e2e", fmt}).out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Yields 0 when tmux prints no number.
int TmuxSession::panePid() const { return std::atoi(format("#{pane_pid}").c_str()); }

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxSession::recordOutput(const std::string& file) {
  // The file is appended to, and its name is quoted because tmux hands the command to a shell.
  // With -o, a second call closes the running pipe instead of opening another.
  tmux({"pipe-pane", "-o", "-t", "e2e", "cat >> " + shellQuote(file)});
}

}  // namespace e2e
