/*
 * Turns messages into bytes and back, for both directions between the programs and the host. A
 * message starts with the protocol version and a type, numbers go low byte first, and the payload
 * has a fixed layout that an encoder and its decoder must share field by field. No length is
 * written, so a decoder must be given exactly one message: it takes all that follows the header as
 * payload and checks its size before reading. Input that does not fit gives nullopt, never a
 * half-read message.
 */
#include "console/window/protocol.h"

#include <algorithm>

namespace window {

namespace {

// These numbers travel over the connection. Each direction counts from 1 on its own: a 1 is a
// frame from a program but a key from the host, so bytes must reach the decoder of their
// direction.
enum class ProgramType : std::uint16_t { Frame = 1, Tone = 2, Bell = 3, Notice = 4 };
enum class HostType : std::uint16_t { Key = 1, Break = 2, HangUp = 3 };

constexpr std::size_t kHeaderBytes = 4;
// mode, cursor row, cursor column, cursor shown; the cells as character and
// colour; the DAC; the mode 13 pixels.
constexpr std::size_t kFramePayloadBytes =
    4 + console::kRows * console::kCols * 2 + console::kPaletteBytes + console::kVideoBytes;
constexpr std::size_t kTonePayloadBytes = 8;
constexpr std::size_t kNoticePayloadBytes = 2;
constexpr std::size_t kKeyPayloadBytes = 3;  // length 1 or 2, then two bytes
// Serves as the limit in decodeFrame and as a bit mask in encodeFrame, so it has to stay one less
// than a power of two.
constexpr std::uint8_t kMaxColor = 31;

class Writer {
 public:
  Writer(std::uint16_t type, std::size_t payloadBytes) {
    bytes_.reserve(kHeaderBytes + payloadBytes);
    u16(kProtocolVersion);
    u16(type);
  }
  void u8(std::uint8_t v) { bytes_.push_back(v); }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  template <std::size_t N>
  void raw(const std::array<std::uint8_t, N>& a) {
    bytes_.insert(bytes_.end(), a.begin(), a.end());
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads the payload after the header has been checked; the caller has made
// sure that the size is right.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> payload) : p_(payload) {}
  std::uint8_t u8() { return p_[at_++]; }
  std::uint16_t u16() {
    // Read in a statement of its own because the operands of | have no fixed order of evaluation,
    // and the low byte comes first. The bytes 0x34, 0x12 give 0x1234.
    const std::uint8_t lo = u8();
    return static_cast<std::uint16_t>(lo | u8() << 8);
  }
  std::uint32_t u32() {
    const std::uint16_t lo = u16();
    // Widened before the shift: a uint16_t would be promoted to int, which cannot hold 0x8000 <<
    // 16.
    return lo | static_cast<std::uint32_t>(u16()) << 16;
  }
  template <std::size_t N>
  void raw(std::array<std::uint8_t, N>& a) {
    std::copy_n(p_.begin() + static_cast<std::ptrdiff_t>(at_), N, a.begin());
    at_ += N;
  }

 private:
  std::span<const std::uint8_t> p_;
  std::size_t at_ = 0;
};

// `payload` is a view into the caller's bytes and must not outlive them.
struct Header {
  std::uint16_t type = 0;
  std::span<const std::uint8_t> payload;
};

std::optional<Header> readHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes) return std::nullopt;
  Reader r(bytes.first(kHeaderBytes));
  if (r.u16() != kProtocolVersion) return std::nullopt;
  return Header{r.u16(), bytes.subspan(kHeaderBytes)};
}

// Guards the cast to ScreenMode in decodeFrame. Frames of a mode that is not listed are refused,
// so a new mode has to be added here too.
bool knownMode(std::uint8_t mode) {
  using console::ScreenMode;
  for (ScreenMode m :
       {ScreenMode::Text, ScreenMode::Graphics640x480, ScreenMode::Graphics320x200}) {
    if (mode == static_cast<int>(m)) return true;
  }
  return false;
}

std::optional<ProgramMessage> decodeFrame(std::span<const std::uint8_t> payload) {
  if (payload.size() != kFramePayloadBytes) return std::nullopt;
  Reader r(payload);
  const std::uint8_t mode = r.u8(), row = r.u8(), col = r.u8(), shown = r.u8();
  // Row and column count from 1. The column may also be kCols + 1, one past the last cell, and
  // encodeFrame clamps to the same ranges.
  if (!knownMode(mode) || row < 1 || row > console::kRows || col < 1 || col > console::kCols + 1 ||
      shown > 1) {
    return std::nullopt;
  }
  auto screen = std::make_unique<console::Screen>();
  screen->mode = static_cast<console::ScreenMode>(mode);
  screen->cursorRow = row;
  screen->cursorCol = col;
  screen->cursorVisible = shown == 1;
  for (auto& cell : screen->cells) {
    cell.ch = r.u8();
    cell.color = r.u8();
    // One bad cell refuses the whole frame; the partly filled screen is freed on return.
    if (cell.color > kMaxColor) return std::nullopt;
  }
  r.raw(screen->dac);
  r.raw(screen->video);
  return FrameMessage{std::move(screen)};
}

}  // namespace

// A frame is the longest message in either direction: no other payload is longer than the 8 bytes
// of a tone.
std::size_t maxMessageBytes() { return kHeaderBytes + kFramePayloadBytes; }

std::vector<std::uint8_t> encodeFrame(const console::Screen& screen) {
  Writer w(static_cast<std::uint16_t>(ProgramType::Frame), kFramePayloadBytes);
  // The machine keeps its cursor on the screen; the clamps only make sure
  // that no frame is ever refused.
  w.u8(static_cast<std::uint8_t>(screen.mode));
  w.u8(static_cast<std::uint8_t>(std::clamp(screen.cursorRow, 1, console::kRows)));
  w.u8(static_cast<std::uint8_t>(std::clamp(screen.cursorCol, 1, console::kCols + 1)));
  w.u8(screen.cursorVisible ? 1 : 0);
  for (const auto& cell : screen.cells) {
    w.u8(cell.ch);
    // Drops the bits that decodeFrame would refuse: 47 goes out as 15.
    w.u8(static_cast<std::uint8_t>(cell.color & kMaxColor));
  }
  w.raw(screen.dac);
  w.raw(screen.video);
  return w.take();
}

std::vector<std::uint8_t> encodeTone(const ToneMessage& tone) {
  Writer w(static_cast<std::uint16_t>(ProgramType::Tone), kTonePayloadBytes);
  // A negative value keeps its bit pattern: -1 travels as 0xFFFFFFFF, is read back as -1 and is
  // refused by decodeProgramMessage.
  w.u32(static_cast<std::uint32_t>(tone.hertz));
  w.u32(tone.durationMicroseconds);
  return w.take();
}

std::vector<std::uint8_t> encodeBell() {
  return Writer(static_cast<std::uint16_t>(ProgramType::Bell), 0).take();
}

std::vector<std::uint8_t> encodeNotice(const NoticeMessage& notice) {
  Writer w(static_cast<std::uint16_t>(ProgramType::Notice), kNoticePayloadBytes);
  w.u16(static_cast<std::uint16_t>(notice.notice));
  return w.take();
}

std::vector<std::uint8_t> encodeHostMessage(const HostMessage& message) {
  if (const auto* key = std::get_if<KeyMessage>(&message)) {
    Writer w(static_cast<std::uint16_t>(HostType::Key), kKeyPayloadBytes);
    // The payload has a fixed size, so a short key is padded with 0 and a long one cut to two
    // bytes. The key "a" goes as 1, 0x61, 0, and NUL with scan code 0x48 as 2, 0, 0x48. An empty
    // key gets length 0, which decodeHostMessage refuses.
    const std::size_t length = std::min<std::size_t>(key->key.size(), 2);
    w.u8(static_cast<std::uint8_t>(length));
    for (std::size_t i = 0; i < 2; ++i) {
      w.u8(i < length ? static_cast<std::uint8_t>(key->key[i]) : 0);
    }
    return w.take();
  }
  // Whatever is neither a key nor a break goes out as a hang-up, so a further kind of message
  // needs a branch of its own.
  const HostType type =
      std::holds_alternative<BreakMessage>(message) ? HostType::Break : HostType::HangUp;
  return Writer(static_cast<std::uint16_t>(type), 0).take();
}

std::optional<ProgramMessage> decodeProgramMessage(std::span<const std::uint8_t> bytes) {
  const auto header = readHeader(bytes);
  if (!header) return std::nullopt;
  // The enum's underlying type is fixed, so casting an unknown number is well defined; it matches
  // no case and reaches the last return.
  switch (static_cast<ProgramType>(header->type)) {
    case ProgramType::Frame: return decodeFrame(header->payload);
    case ProgramType::Tone: {
      if (header->payload.size() != kTonePayloadBytes) return std::nullopt;
      Reader r(header->payload);
      ToneMessage tone;
      tone.hertz = static_cast<std::int32_t>(r.u32());
      tone.durationMicroseconds = r.u32();
      if (tone.hertz < 0) return std::nullopt;
      return tone;
    }
    case ProgramType::Bell:
      if (!header->payload.empty()) return std::nullopt;
      return BellMessage{};
    case ProgramType::Notice: {
      if (header->payload.size() != kNoticePayloadBytes) return std::nullopt;
      Reader r(header->payload);
      const std::uint16_t notice = r.u16();
      // A new value of Notice has to be admitted here as well, or its messages are refused.
      if (notice != static_cast<std::uint16_t>(Notice::GameResumed)) return std::nullopt;
      return NoticeMessage{static_cast<Notice>(notice)};
    }
  }
  return std::nullopt;
}

std::optional<HostMessage> decodeHostMessage(std::span<const std::uint8_t> bytes) {
  const auto header = readHeader(bytes);
  if (!header) return std::nullopt;
  switch (static_cast<HostType>(header->type)) {
    case HostType::Key: {
      if (header->payload.size() != kKeyPayloadBytes) return std::nullopt;
      Reader r(header->payload);
      const std::uint8_t length = r.u8(), first = r.u8(), second = r.u8();
      // One character, or NUL and a scan code; nothing may follow the key.
      if (length == 1 && first != 0 && second == 0) {
        return KeyMessage{console::Key(1, static_cast<char>(first))};
      }
      if (length == 2 && first == 0) {
        // Made from a list of characters, since a C string would end at the leading NUL.
        return KeyMessage{console::Key{'\0', static_cast<char>(second)}};
      }
      return std::nullopt;
    }
    case HostType::Break:
      if (!header->payload.empty()) return std::nullopt;
      return BreakMessage{};
    case HostType::HangUp:
      if (!header->payload.empty()) return std::nullopt;
      return HangUpMessage{};
  }
  return std::nullopt;
}

}  // namespace window
