// The window messages: every message comes back as it was sent, and every
// malformed one is refused.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "console/window/channel.h"
#include "console/window/protocol.h"
#include "tests/support/forked_child.h"

namespace window {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a screen with varied, non-default contents, so that a field the codec drops, swaps or
// shifts shows up when it is compared. The cursor stands at the largest values the decoder takes:
// row 25 and column 81, one past the last of 80 columns. Colours run through i % 32, because 32
// and above are refused. The other patterns wrap at 256: cell 37 gets the character 37 * 7 = 259,
// stored as 3.
std::unique_ptr<console::Screen> busyScreen() {
  auto s = std::make_unique<console::Screen>();
  s->mode = console::ScreenMode::Graphics320x200;
  s->cursorRow = 25;
  s->cursorCol = 81;
  s->cursorVisible = true;
  for (std::size_t i = 0; i < s->cells.size(); ++i) {
    s->cells[i] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i % 32)};
  }
  for (std::size_t i = 0; i < s->dac.size(); ++i) s->dac[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 0; i < s->video.size(); ++i) s->video[i] = static_cast<std::uint8_t>(i * 13);
  return s;
}

// Compares field by field with EXPECT, so one run reports each field that differs. The codec tests
// and the socket tests share it.
void expectSameScreen(const console::Screen& a, const console::Screen& b) {
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.cells, b.cells);
  EXPECT_EQ(a.cursorRow, b.cursorRow);
  EXPECT_EQ(a.cursorCol, b.cursorCol);
  EXPECT_EQ(a.cursorVisible, b.cursorVisible);
  EXPECT_EQ(a.dac, b.dac);
  EXPECT_EQ(a.video, b.video);
}

TEST(WindowProtocol, FramesComeBackWhole) {
  for (auto mode : {console::ScreenMode::Text, console::ScreenMode::Graphics640x480,
                    console::ScreenMode::Graphics320x200}) {
    auto screen = busyScreen();
    screen->mode = mode;
    const Bytes bytes = encodeFrame(*screen);
    // A frame has the same size in the three modes, and that size is the longest message. The
    // socket tests pass it to receive as their limit, so a frame that grew past it would come back
    // as TooLong.
    EXPECT_EQ(bytes.size(), maxMessageBytes());
    const auto decoded = decodeProgramMessage(bytes);
    ASSERT_TRUE(decoded);
    const auto* frame = std::get_if<FrameMessage>(&*decoded);
    ASSERT_TRUE(frame && frame->screen);
    expectSameScreen(*frame->screen, *screen);
  }
}

// The decoder refuses row 0 and column 82, so an encoder that sent the cursor as it stands would
// lose the whole frame. It moves the values to the nearest ones allowed instead: row 0 becomes 1
// and column 99 becomes 81.
TEST(WindowProtocol, FrameEncoderKeepsTheCursorOnTheScreen) {
  console::Screen screen;
  screen.cursorRow = 0;
  screen.cursorCol = 99;
  const auto decoded = decodeProgramMessage(encodeFrame(screen));
  ASSERT_TRUE(decoded);
  const auto& s = *std::get<FrameMessage>(*decoded).screen;
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorCol, 81);
}

TEST(WindowProtocol, TonesBellsAndHostMessagesComeBackAsSent) {
  // The last tone holds the largest values that fit: the hertz are signed, so they stop at
  // 0x7FFFFFFF, while the duration in microseconds uses its full 32 bits.
  for (ToneMessage tone :
       {ToneMessage{0, 0}, ToneMessage{440, 250000}, ToneMessage{0x7FFFFFFF, 0xFFFFFFFF}}) {
    const auto decoded = decodeProgramMessage(encodeTone(tone));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<ToneMessage>(*decoded), tone);
  }
  const auto bell = decodeProgramMessage(encodeBell());
  ASSERT_TRUE(bell);
  EXPECT_TRUE(std::holds_alternative<BellMessage>(*bell));
  const auto notice = decodeProgramMessage(encodeNotice({Notice::GameResumed}));
  ASSERT_TRUE(notice);
  EXPECT_EQ(std::get<NoticeMessage>(*notice), NoticeMessage{Notice::GameResumed});

  // A key is either one byte or a NUL and a second byte, which may itself be NUL. The two-byte
  // keys are written as lists of characters, since a C string would end at the leading NUL. The
  // bytes 0x84 and 0xFF are negative where char is signed and must still come back unchanged.
  const HostMessage hostMessages[] = {
      KeyMessage{"a"},          KeyMessage{"\x84"}, KeyMessage{"\x03"}, KeyMessage{{'\0', 0x48}},
      KeyMessage{{'\0', 0x00}}, KeyMessage{"\xFF"}, BreakMessage{},     HangUpMessage{}};
  for (const auto& m : hostMessages) {
    const auto decoded = decodeHostMessage(encodeHostMessage(m));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, m);
  }
}

// Takes the message by value, so the caller's valid one stays as it was for the next case. The
// index is not checked and must lie inside the message.
Bytes withByte(Bytes b, std::size_t at, std::uint8_t value) {
  b[at] = value;
  return b;
}
// Cuts bytes off the end, or adds zero bytes when the size grows.
Bytes withSize(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

// Apart from the two shortest inputs, each case spoils one thing in a valid message, so a refusal
// can be put down to that one change.
TEST(WindowProtocol, MalformedProgramMessagesAreRefused) {
  const Bytes frame = encodeFrame(console::Screen{});
  const Bytes tone = encodeTone({440, 1000});
  const Bytes bell = encodeBell();
  const Bytes notice = encodeNotice({Notice::GameResumed});
  // Offsets into an encoded frame. Four header bytes come first, then the mode and the cursor's
  // fields, then the cells from offset 8 as pairs of character and colour. The first colour is
  // therefore at 9, and that of cell 1999 at 9 + 2 * 1999 = 4007.
  constexpr std::size_t kMode = 4, kRow = 5, kCol = 6, kShown = 7, kFirstColor = 9;
  // Numbers are sent with the low byte first. Byte 7 of a tone is the top byte of its hertz, so
  // 0x80 there sets the sign. Setting byte 5 of a notice turns its value 1 into 1 + 256 = 257,
  // which a decoder that looked at the low byte alone would take for a valid notice.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"half a header", {1, 0}},
      {"version 2", withByte(bell, 0, 2)},
      {"version 0", withByte(bell, 0, 0)},
      {"unknown type", withByte(bell, 2, 9)},
      {"type 0", withByte(bell, 2, 0)},
      {"frame one byte short", withSize(frame, frame.size() - 1)},
      {"frame one byte long", withSize(frame, frame.size() + 1)},
      {"frame header only", withSize(frame, 4)},
      {"mode 1", withByte(frame, kMode, 1)},
      {"mode 14", withByte(frame, kMode, 14)},
      {"cursor row 0", withByte(frame, kRow, 0)},
      {"cursor row 26", withByte(frame, kRow, 26)},
      {"cursor column 0", withByte(frame, kCol, 0)},
      {"cursor column 82", withByte(frame, kCol, 82)},
      {"cursor shown 2", withByte(frame, kShown, 2)},
      {"colour 32", withByte(frame, kFirstColor, 32)},
      {"last colour 255", withByte(frame, kFirstColor + 2 * 1999, 255)},
      {"negative hertz", withByte(tone, 7, 0x80)},
      {"tone short", withSize(tone, tone.size() - 1)},
      {"tone long", withSize(tone, tone.size() + 1)},
      {"bell with a payload", withSize(bell, bell.size() + 1)},
      {"notice 0", withByte(notice, 4, 0)},
      {"notice 2", withByte(notice, 4, 2)},
      {"notice 257", withByte(notice, 5, 1)},
      {"notice short", withSize(notice, notice.size() - 1)},
      {"notice long", withSize(notice, notice.size() + 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(decodeProgramMessage(c.bytes)) << c.what;
}

TEST(WindowProtocol, MalformedHostMessagesAreRefused) {
  const Bytes key = encodeHostMessage(KeyMessage{"a"});
  const Bytes hangUp = encodeHostMessage(HangUpMessage{});
  const Bytes brk = encodeHostMessage(BreakMessage{});
  // A key message has its length at byte 4 and two places for the key at bytes 5 and 6. With
  // length 1 the second place must be zero, and with length 2 the first must be NUL. Setting the
  // length to 2 and byte 6 to 0x48 leaves 'a' in front, so that pair is refused.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"version 2", withByte(hangUp, 0, 2)},
      {"unknown type", withByte(hangUp, 2, 4)},
      {"key of no bytes", withByte(key, 4, 0)},
      {"key of three bytes", withByte(key, 4, 3)},
      {"a lone NUL", withByte(key, 5, 0)},
      {"a character with a byte after it", withByte(key, 6, 'b')},
      {"two bytes without the NUL", withByte(withByte(key, 4, 2), 6, 0x48)},
      {"key short", withSize(key, key.size() - 1)},
      {"key long", withSize(key, key.size() + 1)},
      {"break with a payload", withSize(brk, brk.size() + 1)},
      {"hang-up with a payload", withSize(hangUp, hangUp.size() + 1)},
      {"a frame to the program", encodeFrame(console::Screen{})},
  };
  for (const auto& c : cases) EXPECT_FALSE(decodeHostMessage(c.bytes)) << c.what;
}

TEST(WindowProtocol, EveryTruncationIsRefused) {
  for (const Bytes& m :
       {encodeTone({440, 1000}), encodeBell(), encodeNotice({Notice::GameResumed})}) {
    // Stops one short of the full length, which is the valid message. The zero length is included.
    for (std::size_t n = 0; n < m.size(); ++n) {
      EXPECT_FALSE(decodeProgramMessage(std::span(m).first(n))) << n;
    }
  }
  for (const Bytes& m :
       {encodeHostMessage(KeyMessage{{'\0', 0x50}}), encodeHostMessage(BreakMessage{})}) {
    for (std::size_t n = 0; n < m.size(); ++n) {
      EXPECT_FALSE(decodeHostMessage(std::span(m).first(n))) << n;
    }
  }
}

// ---- the socket ------------------------------------------------------------

class ChannelTest : public ::testing::Test {
 protected:
  // Each Channel takes over one end of a connected pair. Closing is tied to the object's life:
  // destroying one Channel is what the other sees as the end of the connection.
  ChannelTest() {
    auto [a, b] = makeSocketPair();
    host_ = std::make_unique<Channel>(a);
    program_ = std::make_unique<Channel>(b);
  }
  std::unique_ptr<Channel> host_, program_;
  Bytes got_;
};

TEST_F(ChannelTest, AFrameCrossesInOnePacket) {
  const auto screen = busyScreen();
  // Sending and receiving happen in one thread, so the whole frame has to fit in the socket's
  // buffer before anyone reads it.
  ASSERT_EQ(program_->send(encodeFrame(*screen)), Channel::Send::Sent);
  ASSERT_EQ(host_->receive(1000, maxMessageBytes(), got_), Channel::Receive::Message);
  const auto decoded = decodeProgramMessage(got_);
  ASSERT_TRUE(decoded);
  expectSameScreen(*std::get<FrameMessage>(*decoded).screen, *screen);
}

// The peer is still open, so silence must be told apart from Closed, with a zero wait as well as a
// short one.
TEST_F(ChannelTest, NothingWaitingTimesOut) {
  EXPECT_EQ(host_->receive(0, maxMessageBytes(), got_), Channel::Receive::Timeout);
  EXPECT_EQ(host_->receive(20, maxMessageBytes(), got_), Channel::Receive::Timeout);
}

TEST_F(ChannelTest, APacketAboveTheLimitIsTooLongAndTheNextStillArrives) {
  ASSERT_EQ(program_->send(Bytes(1000, 1)), Channel::Send::Sent);
  ASSERT_EQ(program_->send(encodeBell()), Channel::Send::Sent);
  std::size_t size = 0;
  // Reading one byte more than the limit is enough to know that the packet is too long. The other
  // 900 bytes must go with it, or the next receive would start in the middle of this packet
  // instead of at the bell.
  EXPECT_EQ(host_->receive(1000, 99, got_, &size), Channel::Receive::TooLong);
  EXPECT_EQ(size, 1000u);  // the whole packet's, though only 100 bytes were read
  ASSERT_EQ(host_->receive(1000, 99, got_, &size), Channel::Receive::Message);
  EXPECT_EQ(got_, encodeBell());
  EXPECT_EQ(size, encodeBell().size());
}

// A read of zero bytes is also what a closed socket gives, so receive has to tell the two apart.
// Taking an empty packet for the end would drop a live connection.
TEST_F(ChannelTest, AnEmptyPacketIsAMessageThatNoDecoderTakes) {
  ASSERT_EQ(program_->send(Bytes{}), Channel::Send::Sent);
  ASSERT_EQ(host_->receive(1000, maxMessageBytes(), got_), Channel::Receive::Message);
  EXPECT_TRUE(got_.empty());
}

TEST_F(ChannelTest, TheEndOfThePeerIsClosedBothWays) {
  ASSERT_EQ(program_->send(encodeBell()), Channel::Send::Sent);
  program_.reset();
  // What was sent before the end still arrives.
  EXPECT_EQ(host_->receive(1000, maxMessageBytes(), got_), Channel::Receive::Message);
  EXPECT_EQ(host_->receive(1000, maxMessageBytes(), got_), Channel::Receive::Closed);
  // Writing to a socket whose peer has gone raises SIGPIPE by default, which would end the test
  // process. The send has to report Closed instead.
  EXPECT_EQ(host_->send(encodeBell()), Channel::Send::Closed);
}

// The host's Channel still exists here, so the end comes from the shutdown itself and not from a
// closed descriptor.
TEST_F(ChannelTest, ShutdownEndsTheConnectionForTheOtherSide) {
  host_->shutdown();
  EXPECT_EQ(program_->receive(1000, maxMessageBytes(), got_), Channel::Receive::Closed);
}

// The game and the animation player it runs write to the same end; their
// frames must never mix.
TEST_F(ChannelTest, TwoWritersOnOneEndNeverMixTheirFrames) {
  constexpr int kFramesEach = 100;
  // A check that fails stops reading: the writers, blocked in send, are
  // killed rather than left behind.
  std::optional<grilli::test::ForkedChild> writers[2];
  for (std::uint8_t w = 0; w < 2; ++w) {
    writers[w].emplace([&, w] {
      auto screen = busyScreen();
      // The whole picture holds the writer's number, so a frame pieced together from both writers
      // would contain two different values.
      screen->video.fill(w);
      for (int i = 0; i < kFramesEach; ++i) program_->send(encodeFrame(*screen));
      return 0;
    });
    ASSERT_GT(writers[w]->pid(), 0);
  }
  int counts[2] = {0, 0};
  for (int i = 0; i < 2 * kFramesEach; ++i) {
    ASSERT_EQ(host_->receive(5000, maxMessageBytes(), got_), Channel::Receive::Message);
    const auto decoded = decodeProgramMessage(got_);
    ASSERT_TRUE(decoded) << "message " << i;
    const auto& video = std::get<FrameMessage>(*decoded).screen->video;
    // Also keeps the index into counts within its two places.
    ASSERT_LT(video[0], 2);
    ASSERT_EQ(std::count(video.begin(), video.end(), video[0]), console::kVideoBytes);
    ++counts[video[0]];
  }
  // The writers are waited for only after their 200 frames have been read. Waiting earlier could
  // hang, with the writers blocked on a full socket. They do not check their sends, so a lost
  // frame shows as a timeout in the loop above.
  for (auto& w : writers) EXPECT_EQ(w->end(), grilli::test::exitedWith(0));
  EXPECT_EQ(counts[0], kFramesEach);
  EXPECT_EQ(counts[1], kFramesEach);
}

}  // namespace
}  // namespace window
