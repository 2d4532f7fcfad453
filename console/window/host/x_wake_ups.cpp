#include "console/window/host/x_wake_ups.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <mutex>

namespace window {

namespace {

XErrorHandler previousHandler = nullptr;
void (*windowGoneHandler)() = nullptr;
int (*connectionLostHandler)() = nullptr;

int handleXError(Display* display, XErrorEvent* error) {
  if (isWakeUpForGoneWindow(error->error_code, error->request_code)) return 0;
  // The host has one window: a request that finds no window means that
  // someone else destroyed it.
  if (error->error_code == BadWindow && windowGoneHandler) {
    windowGoneHandler();
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

int handleIoError(Display*) {
  // Xlib ends the program when this returns, and any thread that uses a
  // connection may come here: the first ends the host, the others wait.
  static std::mutex once;
  once.lock();
  _exit(connectionLostHandler ? connectionLostHandler() : 1);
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

void endWithTheDisplay(void (*windowGone)(), int (*connectionLost)()) {
  windowGoneHandler = windowGone;
  connectionLostHandler = connectionLost;
  XSetIOErrorHandler(handleIoError);
}

}  // namespace window
