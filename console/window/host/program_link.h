// The host's link to its programs: the first program started with one end of
// a fresh connection inherited, the thread that reads the connection, and
// the process group that the first program leads. Keys and Breaks go out
// only while the programs keep their end of the connection open.
#pragma once

#include <SDL_stdinc.h>

#include <memory>
#include <string>

#include "console/window/channel.h"
#include "console/window/host/connection_reader.h"
#include "console/window/host/program_group.h"
#include "console/window/protocol.h"

namespace window {

class ProgramLink {
 public:
  // Starts `program` (a name without a directory is the one beside the
  // host); each message and the first program's end wake the window's loop
  // with `wakeEvent`. Says why on stderr and returns false when the program
  // does not start.
  bool start(const std::string& program, Uint32 wakeEvent);

  // Sends a message to the programs while the connection is open.
  void send(const HostMessage& message);

  // What arrived since the last call; notes a closed connection.
  ConnectionReader::Inbox take();

  bool running() const { return programs_.running(); }

  // Ends the programs as the window's close does: a hang-up to the one that
  // still runs, `graceMs` for the programs to end by themselves, then the
  // signals. Returns the first program's exit status.
  int hangUp(int graceMs);
  // The same without waiting for the connection's reading thread, which may
  // be held in the display that has gone: for an end that exits at once.
  int hangUpAndLeave(int graceMs);

 private:
  std::unique_ptr<Channel> channel_;
  std::unique_ptr<ConnectionReader> reader_;
  ProgramGroup programs_;
  bool connected_ = true;
};

}  // namespace window
