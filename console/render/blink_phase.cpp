#include "console/render/render.h"

namespace render {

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
