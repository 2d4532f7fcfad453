// SDL wakes the host's event wait from the reading and reaping threads by
// sending an event to the window over a second connection to the X server.
// The server orders requests within one connection only, so under load it
// may carry out such a wake-up after the main connection has destroyed the
// window at the end; Xlib's default answer to the BadWindow that follows is
// to end the program with status 1, which would replace the last program's
// exit status.
#pragma once

namespace window {

// Whether an X error is a sent event that found its window gone: there is
// nothing left to wake, so the error means nothing.
bool isWakeUpForGoneWindow(int errorCode, int requestCode);

// What the host does when its display goes from under it, where Xlib would
// end it with status 1: `windowGone` when another client destroyed the
// window (a BadWindow that is no wake-up), which must only ask the main loop
// to end as a closed window does; `connectionLost` when the connection to
// the X server broke (xkill, the server's end), which ends the programs with
// the hang-up and gives their status, with which the host exits at once:
// nothing of the display can be used any more. Called once, before SDL
// starts its video.
void endWithTheDisplay(void (*windowGone)(), int (*connectionLost)());

// Drops those errors and hands every other to Xlib's own handler. Called
// before SDL starts its video: SDL puts its own handler in front while the
// window is open and gives back the one it found when it ends, and the last
// wake-ups meet their gone window only as SDL closes its connections. Xlib
// keeps the handler without an X display in use too, where it is never
// called.
void dropWakeUpsForGoneWindows();

}  // namespace window
