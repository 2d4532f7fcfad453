// A broken program for the window tests: it sends one good frame with a text
// on it, then a packet that is no message (GRILLI_BAD_PACKET_BYTES long when
// that is set), and waits for the host to end the connection.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/window/channel.h"
#include "console/window/protocol.h"
#include "console/window/window_platform.h"

int main() {
  const int fd = window::windowFdFromEnvironment();
  if (fd < 0) return 2;
  window::Channel channel(fd);
  console::Screen screen;
  constexpr std::string_view kText = "VIIMEINEN HYVA KUVA";
  for (std::size_t i = 0; i < kText.size(); ++i) {
    screen.at(1, static_cast<int>(i) + 1) = {static_cast<std::uint8_t>(kText[i]), 14};
  }
  channel.send(window::encodeFrame(screen));
  if (const char* size = std::getenv("GRILLI_BAD_PACKET_BYTES")) {
    channel.send(std::vector<std::uint8_t>(std::strtoul(size, nullptr, 10), 0xEE));
  } else {
    channel.send(std::vector<std::uint8_t>{1, 0, 1, 0, 0xDE, 0xAD});
  }
  std::vector<std::uint8_t> packet;
  for (int i = 0; i < 100; ++i) {
    if (channel.receive(100, window::maxMessageBytes(), packet) ==
        window::Channel::Receive::Closed) {
      return 0;
    }
  }
  std::fprintf(stderr, "bad_client: the host kept the connection\n");
  return 1;
}
