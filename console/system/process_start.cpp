#include "console/system/process_start.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <cerrno>

extern char** environ;

namespace sys {

namespace {

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The attributes and file actions of one start, given back on every way out.
class Spawn {
 public:
  Spawn() {
    attrOk_ = posix_spawnattr_init(&attr_) == 0;
    actionsOk_ = posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~Spawn() {
    if (attrOk_) posix_spawnattr_destroy(&attr_);
    if (actionsOk_) posix_spawn_file_actions_destroy(&actions_);
  }
  Spawn(const Spawn&) = delete;
  Spawn& operator=(const Spawn&) = delete;

  // 0, or the errno of the first step that failed.
  int prepare(const ProcessStart& start) {
    if (!attrOk_ || !actionsOk_) return ENOMEM;
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    if (const int err = posix_spawnattr_setsigdefault(&attr_, &all)) return err;
    if (const int err = posix_spawnattr_setsigmask(&attr_, &none)) return err;
    const ProcessStart::Group group =
        start.terminal.empty() ? start.group : ProcessStart::Group::OwnSession;
    switch (group) {
      case ProcessStart::Group::Inherited: break;
      case ProcessStart::Group::OwnGroup:
        flags |= POSIX_SPAWN_SETPGROUP;
        if (const int err = posix_spawnattr_setpgroup(&attr_, 0)) return err;
        break;
      case ProcessStart::Group::OwnSession: flags |= POSIX_SPAWN_SETSID; break;
    }
    if (const int err = posix_spawnattr_setflags(&attr_, flags)) return err;
    if (const int err = start.terminal.empty() ? moveStandard(start) : openTerminal(start)) {
      return err;
    }
    // A descriptor put onto its own number loses its close-on-exec flag.
    for (const int fd : start.keepOpen) {
      if (const int err = posix_spawn_file_actions_adddup2(&actions_, fd, fd)) return err;
    }
    if (start.closeOthers) {
      if (!start.keepOpen.empty()) return EINVAL;
      if (const int err = posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) return err;
    }
    return 0;
  }

  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  int moveStandard(const ProcessStart& start) {
    const int moves[][2] = {{start.stdinFd, 0}, {start.stdoutFd, 1}, {start.stderrFd, 2}};
    for (const auto& [fd, target] : moves) {
      if (fd < 0 || fd == target) continue;
      if (const int err = posix_spawn_file_actions_adddup2(&actions_, fd, target)) return err;
    }
    return 0;
  }

  // The C library makes the new session before it runs the file actions,
  // so the terminal, opened without O_NOCTTY by the session's leader, which
  // has none yet, becomes its controlling terminal.
  int openTerminal(const ProcessStart& start) {
    const char* path = start.terminal.c_str();
    if (const int err = posix_spawn_file_actions_addopen(&actions_, 0, path, O_RDWR, 0)) {
      return err;
    }
    for (const int target : {1, 2}) {
      if (const int err = posix_spawn_file_actions_adddup2(&actions_, 0, target)) return err;
    }
    return 0;
  }

  posix_spawnattr_t attr_{};
  posix_spawn_file_actions_t actions_{};
  bool attrOk_ = false;
  bool actionsOk_ = false;
};

}  // namespace

StartedProcess startProcess(const ProcessStart& start) {
  Spawn spawn;
  if (const int err = spawn.prepare(start)) return {-1, err};
  std::vector<std::string> args = start.args;
  std::vector<std::string> env = start.env;
  if (args.empty()) args.push_back(start.program);
  const std::vector<char*> argv = pointers(args);
  const std::vector<char*> envp = pointers(env);
  pid_t pid = -1;
  // The C library's spawn waits for the exec and reports its failure here.
  const int err = posix_spawn(&pid, start.program.c_str(), spawn.actions(), spawn.attr(),
                              argv.data(), envp.data());
  if (err != 0) return {-1, err};
  return {pid, 0};
}

std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  // "NAME=" of an entry, the part that names what it sets.
  const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& given : entries) replaced = replaced || nameOf(given) == nameOf(entry);
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), entries.begin(), entries.end());
  return env;
}

std::vector<std::string> environmentWith(std::string_view name, const std::string& value) {
  return environmentWith({std::string(name) + "=" + value});
}

}  // namespace sys
