// close_window [--destroy | --kill] WINDOW_ID: asks an X11 window to close,
// as its close button does (a WM_DELETE_WINDOW message), for the tests under
// Xvfb, which have no window manager to press the button. --destroy destroys
// the window from this client instead, and --kill breaks its owner's
// connection to the server, as xkill does.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const std::string how = argc == 3 ? argv[1] : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && how != "--destroy" && how != "--kill")) {
    std::fprintf(stderr, "usage: close_window [--destroy | --kill] WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "close_window: no display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[argc - 1], nullptr, 0);
  if (!how.empty()) {
    if (how == "--kill") {
      XKillClient(display, window);
    } else {
      XDestroyWindow(display, window);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
