// The window host: one window for the emulated PC, the programs that draw in
// it, the keyboard and the speaker. It starts the first program with the
// connection, shows its frames, sends it the keys, and when the last program
// has ended keeps the last screen until a key or the close button.
#pragma once

#include "console/window/host/host_options.h"

namespace window {

// Exit status when there is no display to open a window on; the build
// gives it to the command's script too, which then plays in the terminal.
inline constexpr int kNoDisplay = GRILLI_WINDOW_NO_DISPLAY;
// Exit status when the command line or the first program is wrong.
inline constexpr int kCannotStart = 2;

// Runs the host; returns the exit status of the last program (or one of the
// above).
int runWindowHost(const HostOptions& options);

}  // namespace window
