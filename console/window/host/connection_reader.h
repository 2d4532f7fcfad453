// The host's side of the connection, read on a thread of its own so that the
// window sleeps in one wait for both its own events and the programs'
// messages: each message lands in an inbox and wakes the window's loop with
// one SDL event.
#pragma once

#include <SDL_stdinc.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "console/window/channel.h"
#include "console/window/protocol.h"

namespace window {

class ConnectionReader {
 public:
  struct Inbox {
    std::unique_ptr<console::Screen> frame;  // the latest frame, earlier ones dropped
    std::vector<ToneMessage> tones;          // in order; a bell is a tone too
    std::vector<Notice> notices;             // in order
    bool disconnected = false;
    std::size_t bytes = 0;  // the size of every message taken, for the timing log
  };

  // `wakeEvent` is an SDL event type registered for the wake-ups.
  ConnectionReader(Channel& channel, Uint32 wakeEvent);
  // Joins the thread; shut the channel down first.
  ~ConnectionReader();
  ConnectionReader(const ConnectionReader&) = delete;
  ConnectionReader& operator=(const ConnectionReader&) = delete;

  void start();
  // What arrived since the last call.
  Inbox take();

 private:
  void run();
  void deliver(ProgramMessage message, std::size_t bytes);
  void wake();

  Channel& channel_;
  Uint32 wakeEvent_;
  std::thread thread_;
  std::mutex mutex_;
  Inbox inbox_;
  bool wakePending_ = false;
};

// The bell: the PC's beep of a quarter second.
inline constexpr ToneMessage kBellTone{800, 250000};

}  // namespace window
