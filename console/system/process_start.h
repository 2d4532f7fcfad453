// Starting another program as a child process, the one way every part of
// the program does it: vfork and exec with nothing but system calls between
// them (the audio thread may hold the allocator's lock), with the child's
// signals as a program expects to start (default dispositions, none
// blocked) whatever this program has made of its own, and a hang-up for the
// child when the thread that started it ends, however it ends (killed
// outright too), so that no child goes on without its starter.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace sys {

struct ProcessStart {
  std::string program;            // full file name
  std::vector<std::string> args;  // argv, including argv[0]
  std::vector<std::string> env;   // NAME=value entries
  // The child's standard input, output and error; -1 inherits this
  // program's.
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
  // Descriptors the child keeps under their own numbers although they are
  // closed on exec here (a connection named to the child in its
  // environment).
  std::vector<int> keepOpen;
  // Every other descriptor above standard error closed in the child,
  // close-on-exec or not (a tool that must hold none of this program's
  // pipes); the start fails with EINVAL when `keepOpen` names any.
  bool closeOthers = false;
  // A terminal device (the far end of a pseudo-terminal) that the child
  // opens as its standard input, output and error and as its controlling
  // terminal, leading a session of its own whatever `group` says; the three
  // descriptors above are not used then.
  std::string terminal;
  enum class Group {
    Inherited,   // this program's process group and session
    OwnGroup,    // the leader of a process group of its own, in this session
    OwnSession,  // the leader of a session (and so a group) of its own
  };
  Group group = Group::Inherited;
};

struct StartedProcess {
  pid_t pid = -1;  // the child, which has made its exec; -1 on failure
  int error = 0;   // the errno of the failure to start, of the exec too
};

StartedProcess startProcess(const ProcessStart& start);

// This process's environment as it is now, with `entries` ("NAME=value")
// in place of the same names.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries = {});
// The same with `name` set to `value`.
std::vector<std::string> environmentWith(std::string_view name, const std::string& value);

}  // namespace sys
