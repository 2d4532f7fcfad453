/*
 * Runs the body through the shared native runner, handing it a factory that builds a
 * WindowPlatform on `fd`; the descriptor is captured by value, so the factory holds no reference
 * to this call's arguments.
 */
#include "console/window/window_program.h"

#include <memory>

#include "console/system/native_program.h"
#include "console/window/window_platform.h"

namespace window {

int runWindowProgram(int fd, const console::ProgramInfo& info,
                     const std::function<void(console::Console&)>& body) {
  return sys::runNativeProgram([fd] { return std::make_unique<WindowPlatform>(fd); }, info, body);
}

}  // namespace window
