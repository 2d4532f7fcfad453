/*
 * Runs a program on a window platform that the native runner builds from the descriptor.
 */
#include "console/window/window_program.h"

#include <memory>

#include "console/system/native_program.h"
#include "console/window/window_platform.h"

namespace window {

int runWindowProgram(int fd, const sys::ProgramRun& run) {
  return sys::runNativeProgram([fd] { return std::make_unique<WindowPlatform>(fd); },
                               [&run](WindowPlatform& platform) {
                                 // The callback refers to the platform and must not outlive it.
                                 return run(platform, [&platform] { platform.showResumed(); });
                               });
}

}  // namespace window
