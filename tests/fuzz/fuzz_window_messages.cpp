// Any packet to either side of the window connection: refused, or decoded
// into a message that encodes back to the very same bytes. Besides the raw
// packet, the input is also laid over a valid frame at an offset that its
// first two bytes give, so that the frame's fields are reached at their size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <variant>

#include "console/window/protocol.h"

namespace {

std::vector<std::uint8_t> reencode(const window::ProgramMessage& m) {
  if (const auto* frame = std::get_if<window::FrameMessage>(&m)) {
    return window::encodeFrame(*frame->screen);
  }
  if (const auto* tone = std::get_if<window::ToneMessage>(&m)) return window::encodeTone(*tone);
  if (const auto* notice = std::get_if<window::NoticeMessage>(&m)) {
    return window::encodeNotice(*notice);
  }
  return window::encodeBell();
}

void check(std::span<const std::uint8_t> bytes) {
  if (const auto m = window::decodeProgramMessage(bytes)) {
    const auto again = reencode(*m);
    if (again.size() != bytes.size() || !std::equal(again.begin(), again.end(), bytes.begin())) {
      std::abort();
    }
  }
  if (const auto m = window::decodeHostMessage(bytes)) {
    const auto again = window::encodeHostMessage(*m);
    if (again.size() != bytes.size() || !std::equal(again.begin(), again.end(), bytes.begin())) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check({data, size});
  if (size >= 2) {
    static const std::vector<std::uint8_t> kBlankFrame = window::encodeFrame(console::Screen{});
    std::vector<std::uint8_t> frame = kBlankFrame;
    const std::size_t offset = (std::size_t(data[0]) | std::size_t(data[1]) << 8) % frame.size();
    const std::size_t n = std::min(size - 2, frame.size() - offset);
    std::memcpy(frame.data() + offset, data + 2, n);
    check(frame);
  }
  return 0;
}
