// The messages between the window host and the programs that draw in its
// window. Each message is one packet of a SOCK_SEQPACKET socket pair, so a
// message arrives whole or not at all even while two programs (the game and
// the animation player it runs) share the connection.
//
// A message is a 4-byte header, the protocol version and the message type
// (both 16-bit little-endian), then a payload of the one size that the type
// has. A decoder takes nothing else: a wrong version, type, size or field
// value is a malformed message.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "console/platform.h"
#include "console/screen.h"

namespace window {

inline constexpr std::uint16_t kProtocolVersion = 1;

// The environment variable that names the inherited descriptor of the
// connection to the host, in decimal.
inline constexpr char kFdVariable[] = "GRILLI_WINDOW_FD";

// ---- from a program to the host ------------------------------------------

// What the player can see of the machine: mode, cells, cursor, palette and
// the mode 13 pixels. Sent whenever that changed.
struct FrameMessage {
  std::unique_ptr<console::Screen> screen;
};

// A square wave on the speaker, queued behind the tones still sounding.
struct ToneMessage {
  std::int32_t hertz = 0;
  std::uint32_t durationMicroseconds = 0;
  friend bool operator==(const ToneMessage&, const ToneMessage&) = default;
};

struct BellMessage {
  friend bool operator==(const BellMessage&, const BellMessage&) = default;
};

// Something the program tells the player beside the screen, which the host
// shows in the window's title for a while, in its own words.
enum class Notice : std::uint16_t {
  GameResumed = 1,  // an interrupted game goes on
};
struct NoticeMessage {
  Notice notice = Notice::GameResumed;
  friend bool operator==(const NoticeMessage&, const NoticeMessage&) = default;
};

using ProgramMessage = std::variant<FrameMessage, ToneMessage, BellMessage, NoticeMessage>;

// ---- from the host to the programs ---------------------------------------

// One key as the PC keyboard gives it: a code page 437 byte, or NUL and a
// scan code.
struct KeyMessage {
  console::Key key;
  friend bool operator==(const KeyMessage&, const KeyMessage&) = default;
};

// Ctrl+Break.
struct BreakMessage {
  friend bool operator==(const BreakMessage&, const BreakMessage&) = default;
};

// The window was closed: the program ends as on a hang-up.
struct HangUpMessage {
  friend bool operator==(const HangUpMessage&, const HangUpMessage&) = default;
};

using HostMessage = std::variant<KeyMessage, BreakMessage, HangUpMessage>;

// The largest message of either direction (a frame), for receive buffers.
std::size_t maxMessageBytes();

std::vector<std::uint8_t> encodeFrame(const console::Screen& screen);
std::vector<std::uint8_t> encodeTone(const ToneMessage& tone);
std::vector<std::uint8_t> encodeBell();
std::vector<std::uint8_t> encodeNotice(const NoticeMessage& notice);
std::vector<std::uint8_t> encodeHostMessage(const HostMessage& message);

// Nothing for a malformed message.
std::optional<ProgramMessage> decodeProgramMessage(std::span<const std::uint8_t> bytes);
std::optional<HostMessage> decodeHostMessage(std::span<const std::uint8_t> bytes);

}  // namespace window
