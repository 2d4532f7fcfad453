// The host's end, in the order that loses nothing: the programs are hung up
// and get their time to end, the window goes, the sound still queued plays
// out (after the last program's own end only: a closed window is silent at
// once), and SDL is shut down.
#pragma once

#include <memory>

#include "console/window/host/program_link.h"
#include "console/window/host/tone_player.h"
#include "console/window/host/window_view.h"

namespace window {

// How long the programs get to end by themselves after the window closes.
inline constexpr int kHangUpGraceMs = 2000;

// Returns the first program's exit status.
int shutDownHost(ProgramLink& programs, std::unique_ptr<WindowView>& view, TonePlayer& speaker,
                 bool programEnded);

}  // namespace window
