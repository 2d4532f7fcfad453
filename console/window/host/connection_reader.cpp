/*
 * Carries the programs' messages from a thread that blocks on the channel to the window's loop.
 * run decodes each packet, deliver files it in the inbox under mutex_, and wake pushes an SDL
 * event; the loop then empties the inbox with take. A packet that does not decode ends the
 * connection.
 */
#include "console/window/host/connection_reader.h"

#include <SDL_events.h>

#include <cstdio>

namespace window {

ConnectionReader::ConnectionReader(Channel& channel, Uint32 wakeEvent)
    : channel_(channel), wakeEvent_(wakeEvent) {}

ConnectionReader::~ConnectionReader() {
  if (thread_.joinable()) thread_.join();
}

void ConnectionReader::start() {
  thread_ = std::thread([this] { run(); });
}

ConnectionReader::Inbox ConnectionReader::take() {
  std::lock_guard lock(mutex_);
  wakePending_ = false;
  Inbox out = std::move(inbox_);
  inbox_ = Inbox{};
  // The end of the connection is reported in every later inbox too; the rest starts empty.
  inbox_.disconnected = out.disconnected;
  return out;
}

// Needs mutex_ held, since take clears wakePending_ from another thread.
void ConnectionReader::wake() {
  // One wake-up at a time: the loop takes everything that is there.
  if (wakePending_) return;
  wakePending_ = true;
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void ConnectionReader::deliver(ProgramMessage message, std::size_t bytes) {
  std::lock_guard lock(mutex_);
  inbox_.bytes += bytes;
  if (auto* frame = std::get_if<FrameMessage>(&message)) {
    inbox_.frame = std::move(frame->screen);
  } else if (const auto* tone = std::get_if<ToneMessage>(&message)) {
    inbox_.tones.push_back(*tone);
  } else if (const auto* notice = std::get_if<NoticeMessage>(&message)) {
    inbox_.notices.push_back(notice->notice);
  } else {
    inbox_.tones.push_back(kBellTone);
  }
  wake();
}

void ConnectionReader::run() {
  std::vector<std::uint8_t> packet;
  std::size_t packetBytes = 0;
  for (;;) {
    // Without a time limit, Timeout means only that the packet was gone when recv looked, so the
    // wait starts again.
    const Channel::Receive got = channel_.receive(-1, maxMessageBytes(), packet, &packetBytes);
    if (got == Channel::Receive::Timeout) continue;
    if (got == Channel::Receive::Message) {
      if (auto message = decodeProgramMessage(packet)) {
        deliver(std::move(*message), packet.size());
        continue;
      }
    }
    // Reached also by a packet of allowed length that did not decode.
    if (got != Channel::Receive::Closed) {
      // The last good frame stays on the screen; the program sees the end of
      // the connection as a hang-up.
      std::fprintf(stderr, "window: ohjelman viesti ei kelpaa (%zu tavua), yhteys katkaistu\n",
                   packetBytes);
      channel_.shutdown();
    }
    std::lock_guard lock(mutex_);
    inbox_.disconnected = true;
    wake();
    return;
  }
}

}  // namespace window
