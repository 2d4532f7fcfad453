/*
 * Gives curses a terminal description with other colour strings. trueColorSource writes the
 * terminfo text, compile runs tic on it in a fresh temporary directory, and newTerm points
 * TERMINFO at that directory while curses starts. The CompiledDescription object owns the
 * directory and removes it when it ends.
 */
#include "console/terminal/true_color_description.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/system/child_process.h"
#include "console/system/programs.h"

namespace terminal {

namespace {

namespace fs = std::filesystem;

// A string as terminfo source writes it.
std::string escaped(std::string_view s) {
  std::string out;
  for (const char c : s) {
    // char may be signed; as unsigned, byte 0x9B passes the range test and is written as \233.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\033') {
      // A comma would end the field in terminfo source, and a bare backslash or caret would start
      // an escape. The % of parameters passes unchanged.
      out += "\\E";
    } else if (c == ',' || c == '\\' || c == '^' || c == ':') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", u);
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string trueColorSource(std::string_view term, std::string_view setaf, std::string_view setab) {
  std::string s = kTrueColorTermName;
  // use= comes last because capabilities given before it win over those it brings in.
  s += "|the terminal with the PC's colours,\n\tsetaf=" + escaped(setaf) +
       ",\n\tsetab=" + escaped(setab) + ",\n\tuse=" + escaped(term) + ",\n";
  return s;
}

std::optional<CompiledDescription> CompiledDescription::compile(const std::string& source) {
  const char* path = std::getenv("PATH");
  const std::string tic = sys::findOnPath("tic", path ? path : "/usr/bin:/bin");
  if (tic.empty()) return std::nullopt;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/grilli-terminfo-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern is the real directory name from here on.
  if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  // Owns the directory from this point, so the failure returns below remove it too.
  CompiledDescription compiled(pattern);
  const std::string file = pattern + "/source";
  // The temporary stream closes at the end of this statement, so the file is written out before
  // tic starts.
  std::ofstream(file) << source;
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  sys::ProcessStart launch;
  launch.program = tic;
  launch.args = {"tic", "-o", pattern, file};
  // TERM's own description may come from TERMINFO, TERMINFO_DIRS or ~/.terminfo.
  launch.env = sys::environmentWith("PATH", path ? path : "/usr/bin:/bin");
  launch.stdinFd = launch.stdoutFd = launch.stderrFd = devNull;
  launch.group = sys::ProcessStart::Group::OwnSession;
  const sys::ChildResult r = sys::runChild(launch);
  if (devNull >= 0) close(devNull);
  // The exit status means something only when the child exited by itself, so WIFEXITED is tested
  // first.
  if (r.startError != 0 || !WIFEXITED(r.waitStatus) || WEXITSTATUS(r.waitStatus) != 0) {
    return std::nullopt;
  }
  return compiled;
}

::screen* CompiledDescription::newTerm() const {
  const char* before = std::getenv("TERMINFO");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = before ? before : "";
  setenv("TERMINFO", dir_.c_str(), 1);
  ::screen* term = newterm(kTrueColorTermName, stdout, stdin);
  if (before) {
    setenv("TERMINFO", saved.c_str(), 1);
  } else {
    // A variable that was unset is removed again, not left as an empty one.
    unsetenv("TERMINFO");
  }
  return term;
}

CompiledDescription::CompiledDescription(CompiledDescription&& other) noexcept
    : dir_(std::move(other.dir_)) {
  // A moved-from string may keep its text. Emptying it stops the old object's destructor from
  // deleting the directory that the new one owns, as when compile returns its result.
  other.dir_.clear();
}

CompiledDescription& CompiledDescription::operator=(CompiledDescription&& other) noexcept {
  // Without this test, assigning an object to itself would delete its own directory.
  if (this != &other) {
    removeDirectory();
    dir_ = std::move(other.dir_);
    other.dir_.clear();
  }
  return *this;
}

CompiledDescription::~CompiledDescription() { removeDirectory(); }

void CompiledDescription::removeDirectory() {
  if (dir_.empty()) return;
  std::error_code ignored;
  // The error_code form reports a failed removal without a filesystem exception, as the destructor
  // needs.
  fs::remove_all(dir_, ignored);
  dir_.clear();
}

}  // namespace terminal
