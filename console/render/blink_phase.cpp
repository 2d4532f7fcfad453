#include "console/render/render.h"

namespace render {

namespace {
// The VGA derives both blinks from its frame counter: the cursor from bit 3,
// blinking characters from bit 4.
constexpr std::uint64_t kCursorHalfPeriodFrames = 8;
constexpr std::uint64_t kBlinkHalfPeriodFrames = 16;
}  // namespace

BlinkPhase BlinkPhase::atFrame(std::uint64_t vgaFrame) {
  return BlinkPhase{(vgaFrame / kBlinkHalfPeriodFrames) % 2 == 0,
                    (vgaFrame / kCursorHalfPeriodFrames) % 2 == 0};
}

std::uint64_t nextBlinkToggleFrame(std::uint64_t vgaFrame) {
  // The blink period is a multiple of the cursor's, so the cursor's next
  // toggle is the next change of either.
  return (vgaFrame / kCursorHalfPeriodFrames + 1) * kCursorHalfPeriodFrames;
}

std::uint64_t nextPhaseChangeFrame(std::uint64_t vgaFrame, bool cursorShown) {
  if (cursorShown) return nextBlinkToggleFrame(vgaFrame);
  return (vgaFrame / kBlinkHalfPeriodFrames + 1) * kBlinkHalfPeriodFrames;
}

}  // namespace render
