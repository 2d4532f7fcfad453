/*
 * Works out which parts of the blink a screen shows and reduces the phase to those, so that a
 * front end can keep a few pictures and step through them.
 */
#include "console/render/render.h"

namespace render {

bool showsCursor(const console::Screen& screen) {
  return screen.mode == console::ScreenMode::Text && screen.cursorVisible;
}

bool screenBlinks(const console::Screen& screen) {
  return showsCursor(screen) || console::hasBlinkingText(screen);
}

BlinkPhase shownPhase(const console::Screen& screen, BlinkPhase phase) {
  // Without blinking text the first part stays true, and without a cursor the second stays false,
  // whatever the counter says.
  return BlinkPhase{!console::hasBlinkingText(screen) || phase.blinkVisible,
                    showsCursor(screen) && phase.cursorVisible};
}

int blinkPicture(BlinkPhase phase) {
  return (phase.blinkVisible ? 2 : 0) + (phase.cursorVisible ? 1 : 0);
}

BlinkCycle blinkCycle(const console::Screen& screen) {
  BlinkCycle cycle;
  // With the cursor shown the step is 8 frames and the four steps cover 32; blinking text then
  // gives pictures 3, 2, 1, 0. Without the cursor it is 16 frames and two steps.
  cycle.stepFrames = nextPhaseChangeFrame(0, showsCursor(screen));
  // The characters' period is a multiple of the cursor's, so one of it
  // holds whole periods of both.
  for (std::uint64_t frame = 0; frame < 2 * kBlinkHalfPeriodFrames; frame += cycle.stepFrames) {
    cycle.steps.push_back(shownPhase(screen, BlinkPhase::atFrame(frame)));
  }
  return cycle;
}

bool showCursorAfterLastProgram(console::Screen& screen) {
  if (screen.mode != console::ScreenMode::Text || screen.cursorVisible) return false;
  screen.cursorVisible = true;
  return true;
}

}  // namespace render
