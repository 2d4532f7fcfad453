/*
 * Starts the first program with one end of a socket pair and keeps the other in a channel that the
 * reader thread and send share. A successful start must come before take, which uses the reader
 * unchecked. Once take has seen the disconnection, send drops its messages.
 */
#include "console/window/host/program_link.h"

#include <SDL_events.h>
#include <unistd.h>

#include <cstdio>

#include "console/system/own_directory.h"
#include "language/catalogue.h"

namespace window {

namespace {

// A program named without a directory is the one beside the host.
std::string programPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const std::string dir = sys::executableDirectory();
  return (dir.empty() ? std::string(".") : dir) + "/" + program;
}

}  // namespace

bool ProgramLink::start(const std::string& program, Uint32 wakeEvent) {
  auto [hostEnd, programEnd] = makeSocketPair();
  channel_ = std::make_unique<Channel>(hostEnd);
  const std::optional<std::string> failure =
      programs_.start(programPath(program), programEnd, [wakeEvent](int) {
        // Runs on the group's reaping thread, so it only queues an event to wake the window's
        // loop.
        SDL_Event event{};
        event.type = wakeEvent;
        SDL_PushEvent(&event);
      });
  // The program has inherited its own copy; with this one left open, the connection would not
  // close when the programs end.
  close(programEnd);
  if (failure) {
    std::fprintf(stderr, "window: %s: %s\n", language::utf8(MSG("ohjelma ei käynnisty")).c_str(),
                 failure->c_str());
    return false;
  }
  reader_ = std::make_unique<ConnectionReader>(*channel_, wakeEvent);
  reader_->start();
  return true;
}

void ProgramLink::send(const HostMessage& message) {
  if (connected_) channel_->trySend(encodeHostMessage(message));
}

ConnectionReader::Inbox ProgramLink::take() {
  ConnectionReader::Inbox inbox = reader_->take();
  connected_ = !inbox.disconnected;
  return inbox;
}

int ProgramLink::hangUpAndLeave(int graceMs) {
  // Closing the window while a program runs is a hang-up for it.
  if (channel_) {
    if (programs_.running()) channel_->trySend(encodeHostMessage(HangUpMessage{}));
    channel_->shutdown();
  }
  return programs_.end(graceMs);
}

int ProgramLink::hangUp(int graceMs) {
  const int status = hangUpAndLeave(graceMs);
  // After this there is no reader, so take must not be called again.
  reader_.reset();
  return status;
}

}  // namespace window
