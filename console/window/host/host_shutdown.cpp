/*
 * Ends the host in one fixed sequence: the exit status is taken first and returned only after the
 * window, the sound and SDL have been dealt with.
 */
#include "console/window/host/host_shutdown.h"

#include <SDL.h>

#include <chrono>

namespace window {

namespace {

constexpr auto kSoundAtEnd = std::chrono::milliseconds(3000);

}  // namespace

int shutDownHost(ProgramLink& programs, std::unique_ptr<WindowView>& view, TonePlayer& speaker,
                 bool programEnded) {
  const int status = programs.hangUp(kHangUpGraceMs);
  view.reset();
  speaker.drain(programEnded ? kSoundAtEnd : std::chrono::milliseconds(0));
  SDL_Quit();
  return status;
}

}  // namespace window
