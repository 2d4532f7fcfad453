/*
 * Runs the window host as a child process in a temporary home directory and lets a test work it
 * from outside. Input goes through xdotool to the window that windowId finds and focuses on first
 * use, so the input methods call it first. Output comes back by reading the screen log, the stderr
 * file and screenshots in that home, which waitFor polls until a condition holds. A mark in the
 * environment, inherited by descendants, lets processes find them and the destructor end them. The
 * host is reaped in waitExit, which keeps the status for later calls.
 */
#include "tests/window/window_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "console/render/png_file.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/tool_process.h"

#ifndef GRILLI_GAME_DIR
#error "GRILLI_GAME_DIR must name the game directory"
#endif
#ifndef GRILLI_CLOSE_WINDOW
#error "GRILLI_CLOSE_WINDOW must name the close_window helper"
#endif

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollStep = std::chrono::milliseconds(20);
constexpr auto kFocusSettle = std::chrono::milliseconds(300);
constexpr char kWindowClass[] = "ossin-grillikoju";

// A file that cannot be opened reads as empty. The callers rely on this for a log not written yet
// and for /proc entries of processes that have just ended.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::vector<pid_t> allPids() {
  std::vector<pid_t> out;
  DIR* dir = opendir("/proc");
  if (!dir) return out;
  while (const dirent* e = readdir(dir)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    // Only names that are digits to the end are processes; "self" stops the conversion at its
    // first letter.
    if (end && *end == '\0' && pid > 0) out.push_back(static_cast<pid_t>(pid));
  }
  closedir(dir);
  return out;
}

}  // namespace

WindowSession::WindowSession(const std::vector<std::string>& args,
                             const std::vector<std::string>& extraEnv) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/grilli-window-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
  home_ = tmpl;
  mark_ = "GRILLI_E2E_MARK=" + home_;
  std::vector<std::string> argv{std::string(GRILLI_GAME_DIR) + "/window"};
  argv.insert(argv.end(), args.begin(), args.end());
  // The environment is built from nothing, and only DISPLAY and PATH are taken over from the
  // test's own, so the settings of whoever runs the test do not leak in.
  std::vector<std::string> env{"HOME=" + home_, "SDL_AUDIODRIVER=dummy",
                               "GRILLI_WINDOW_SCREEN_LOG=" + home_ + "/screen.txt", mark_,
                               "LC_ALL=C.UTF-8"};
  for (const char* keep : {"DISPLAY", "PATH"}) {
    if (const char* v = getenv(keep)) env.push_back(std::string(keep) + "=" + v);
  }
  // The extra entries take the place of the same names above.
  for (const auto& extra : extraEnv) {
    // The name keeps its "=", so "HOME=/x" replaces the HOME entry but would leave one called
    // HOMEPAGE alone.
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(extra);
  }
  const grilli::test::ChildFd devNull("/dev/null", O_RDONLY);
  const grilli::test::ChildFd err(home_ + "/stderr.txt", O_WRONLY | O_CREAT | O_TRUNC);
  sys::ProcessStart start;
  start.program = argv[0];
  start.args = argv;
  start.env = env;
  start.stdinFd = devNull.get();
  start.stderrFd = err.get();
  try {
    pid_ = grilli::test::startTool(start);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the directory is removed here.
    std::filesystem::remove_all(home_);
    throw;
  }
}

WindowSession::~WindowSession() {
  // A timeout of 0 checks once without waiting. A host still running is first asked to close its
  // window, gets 10 seconds, and is then killed.
  if (!waitExit(0)) {
    // Tests the stored id, because windowId() could wait 15 seconds for a window that never
    // appeared.
    if (!windowId_.empty()) closeWindow();
    if (!waitExit(10)) {
      kill(pid_, SIGKILL);
      waitExit(5);
    }
  }
  // Descendants can outlive the host. They are killed before the home directory is removed from
  // under them.
  for (pid_t p : processes()) kill(p, SIGKILL);
  runCommand({"rm", "-rf", home_});
}

// Once found, the id is kept and returned even after the window has gone. Without a window, each
// call waits the full 15 seconds again and returns an empty string.
std::string WindowSession::windowId() {
  const auto end = Clock::now() + std::chrono::seconds(15);
  while (windowId_.empty() && Clock::now() < end) {
    const auto r = runCommand({"xdotool", "search", "--onlyvisible", "--class", kWindowClass});
    std::istringstream ids(r.out);
    // Takes the first id if several windows match; with no output windowId_ stays empty and the
    // loop goes on.
    ids >> windowId_;
    if (windowId_.empty()) std::this_thread::sleep_for(kPollStep * 5);
  }
  if (!windowId_.empty() && !focused_) {
    // Xvfb has no window manager to give the new window the keyboard; SDL
    // takes keys once it has seen the focus arrive.
    runCommand({"xdotool", "windowfocus", "--sync", windowId_});
    std::this_thread::sleep_for(kFocusSettle);
    focused_ = true;
  }
  return windowId_;
}

// Searches anew each time and does not wait, unlike windowId(), so it also notices windows that
// have closed.
int WindowSession::windowCount() const {
  const auto r = runCommand({"xdotool", "search", "--onlyvisible", "--class", kWindowClass});
  std::istringstream ids(r.out);
  int n = 0;
  for (std::string id; ids >> id;) ++n;
  return n;
}

std::string WindowSession::title() {
  return trimmed(runCommand({"xdotool", "getwindowname", windowId()}).out);
}

std::string WindowSession::screen() const { return slurp(home_ + "/screen.txt"); }

bool WindowSession::waitFor(const std::function<bool(const std::string&)>& predicate,
                            double timeoutSeconds) const {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(timeoutSeconds));
  for (;;) {
    // Tested before the deadline, so the predicate runs at least once even with a timeout of 0,
    // and once more after the last sleep.
    if (predicate(screen())) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

bool WindowSession::waitForText(const std::string& text, double timeoutSeconds) const {
  return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; },
                 timeoutSeconds);
}

void WindowSession::keys(const std::vector<std::string>& names) {
  // Called for its effect: the window must exist and have the focus before a key is sent.
  windowId();
  for (const auto& name : names) runCommand({"xdotool", "key", "--delay", "30", name});
}

void WindowSession::keysAtOnce(const std::vector<std::string>& names) {
  windowId();
  // One xdotool process sends all the keys; keys() starts one for each, which alone spreads them
  // out.
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "0"};
  argv.insert(argv.end(), names.begin(), names.end());
  runCommand(argv);
}

void WindowSession::hold(const std::string& name, double seconds) {
  windowId();
  // xdotool runs the three commands in a row within one process, so starting processes does not
  // lengthen the hold.
  runCommand({"xdotool", "keydown", name, "sleep", std::to_string(seconds), "keyup", name});
}

void WindowSession::type(const std::string& utf8) {
  windowId();
  runCommand({"xdotool", "type", "--delay", "30", utf8});
}

void WindowSession::closeWindow() { runCommand({GRILLI_CLOSE_WINDOW, windowId()}); }
void WindowSession::destroyWindow() { runCommand({GRILLI_CLOSE_WINDOW, "--destroy", windowId()}); }
void WindowSession::killXClient() { runCommand({GRILLI_CLOSE_WINDOW, "--kill", windowId()}); }

std::optional<render::Frame> WindowSession::screenshot() {
  const std::string file = home_ + "/shot.png";
  runCommand({"import", "-window", windowId(), "png24:" + file});
  return render::readPng(file);
}

std::optional<int> WindowSession::waitExit(double timeoutSeconds) {
  // A child can be reaped only once, so later calls must answer from the stored status.
  if (status_) return status_;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(timeoutSeconds));
  for (;;) {
    int waitStatus = 0;
    if (waitpid(pid_, &waitStatus, WNOHANG) == pid_) {
      // Death by a signal is reported as a shell does: exit code 3 gives 3, SIGHUP (signal 1)
      // gives 129.
      status_ = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
      return status_;
    }
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(kPollStep);
  }
}

std::string WindowSession::stderrText() const { return slurp(home_ + "/stderr.txt"); }

// An environ that cannot be read, or that of an ended but unreaped process, is empty and does not
// match, so zombies are left to zombieChildren.
std::vector<pid_t> WindowSession::processes() const {
  std::vector<pid_t> out;
  for (pid_t p : allPids()) {
    const std::string env = slurp("/proc/" + std::to_string(p) + "/environ");
    // Entries are separated by NUL; the mark is a whole entry.
    std::size_t at = 0;
    while ((at = env.find(mark_, at)) != std::string::npos) {
      const bool starts = at == 0 || env[at - 1] == '\0';
      const std::size_t after = at + mark_.size();
      // The mark must fill the entry from one NUL, or the edge of the text, to the next. A longer
      // value that merely begins with it is passed over and the search goes on behind it.
      if (starts && (after == env.size() || env[after] == '\0')) {
        out.push_back(p);
        break;
      }
      at = after;
    }
  }
  return out;
}

std::vector<pid_t> WindowSession::zombieChildren() const {
  std::vector<pid_t> out;
  for (pid_t p : allPids()) {
    const std::string stat = slurp("/proc/" + std::to_string(p) + "/stat");
    // pid (comm) state ppid ...; the command may hold blanks and parentheses.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == pid_ && state == 'Z') out.push_back(p);
  }
  return out;
}

std::string WindowSession::executableOf(pid_t pid) {
  char path[4096];
  // readlink adds no terminating NUL, so the length it returns sets the size of the string; a
  // failure gives an empty one.
  const ssize_t n =
      readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "";
}

std::string WindowSession::commandOf(pid_t pid) {
  // Arguments are separated by NULs: "window", NUL, "-x", NUL becomes "window -x " and loses its
  // last blank in trimmed.
  std::string cmd = slurp("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : cmd) {
    if (c == '\0') c = ' ';
  }
  return trimmed(cmd);
}

}  // namespace e2e
