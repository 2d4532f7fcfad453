// The page's half of the web platform (page/page_bridge.js), as the machine
// calls it. Each function is one call into the page's script object, which
// the module has as `Module.page`; the values both sides agree on are in
// page_seam.txt.
#pragma once

#include <cstdint>

namespace web::page {

// Puts an RGBA frame on the canvas, which takes the frame's own size; the
// page's own blink stops.
void showFrame(const std::uint8_t* rgba, int width, int height);

// A blinking screen: each of its pictures is handed over with `keepPhase`
// (`render::blinkPicture`'s index), then `startBlink` shows the picture of
// the moment and flips between the kept ones on the VGA's frame counter,
// which runs at `framesPerSecond` from the page's clock: step k of
// `stepFrames` frames shows pictures[k % count] (`render::blinkCycle`). The
// machine sleeps through the blink.
void keepPhase(int index, const std::uint8_t* rgba, int width, int height);
void startBlink(double framesPerSecond, int stepFrames, const int* pictures, int count);

// Where the cursor stands (column and row from 1; column 81 past the end of
// a row) and whether it shows: the page keeps a typed line in sight.
void showCursor(int column, int row, bool shown);

// Takes the oldest key event not yet taken: its `key` and `code` names
// (UTF-8, cut to the buffers) and its bits (seam::kCtrl and the others of
// page_seam.txt); -1 when none waits.
int takeKeyEvent(char* key, int keyCapacity, char* code, int codeCapacity);

// Sleeps until a key event arrives or `maxMs` milliseconds have passed; the
// browser runs its event loop meanwhile.
void waitForKeyEvent(double maxMs);

double nowMs();                 // the page's steady clock
double secondsSinceMidnight();  // the browser's local time of day

// The screen's text for the page's reader and the clipboard, what to
// announce of it (nothing when empty), and whether the picture is shown
// instead (the page has its own words for it).
void showText(const char* utf8, const char* news, bool picture);

// A square wave right after the one scheduled before it, or now.
void playTone(int hertz, double seconds);
void bell();

// Opens the printed text as a page of its own or, where the browser refuses
// the page, downloads it as a file; false when it can do neither.
bool openReport(const char* utf8);

// The last program has ended with this exit status; the page stays as it is.
void programsEnded(int status);

}  // namespace web::page
