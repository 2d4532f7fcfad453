#include "console/window/host/x_wake_ups.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace window {

namespace {

XErrorHandler previousHandler = nullptr;

int handleXError(Display* display, XErrorEvent* error) {
  if (isWakeUpForGoneWindow(error->error_code, error->request_code)) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

bool isWakeUpForGoneWindow(int errorCode, int requestCode) {
  return errorCode == BadWindow && requestCode == X_SendEvent;
}

void dropWakeUpsForGoneWindows() {
  // Once: a second call would chain the handler to itself.
  if (previousHandler) return;
  previousHandler = XSetErrorHandler(handleXError);
}

}  // namespace window
