// Plays an animation on the console's text screen.
#pragma once

#include "console/console.h"
#include "tools/play/animation.h"

namespace play {

// Runs the commands in order; each show holds the screen for its time,
// counted from the start of the animation so that the pace does not drift.
// Any key (or a Break) ends the animation at once; the key is consumed.
// The screen stays in 80x25 text mode with the last frame on it.
void playAnimation(console::Console& con, const Animation& animation);

}  // namespace play
