/*
 * Passes pictures, cursor, text, sound and key events between the C++ program and the page. The
 * functions in web::page call EM_JS blocks with numbers and pointers into the module's heap, where
 * flags travel as 0 or 1 and strings as UTF-8. Keys are fetched, not pushed: takeKeyEvent returns
 * at once, and waitForKeyEvent suspends the program until the page's promise settles.
 */
#include "console/web/page_bridge.h"

#include <emscripten.h>

// The page's half is the object that the page's start hands the module as
// `Module.page` (page/page_bridge.js).

EM_JS(void, grilliShowFrame, (const std::uint8_t* rgba, int width, int height),
      { Module.page.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });

// subarray is a view of C++ memory, not a copy: the page has to copy the pixels during the call if
// it wants them later.
EM_JS(void, grilliKeepPhase, (int index, const std::uint8_t* rgba, int width, int height), {
  Module.page.keepPhase(index, HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// The pointer is a byte address while HEAP32 counts four-byte integers, hence the shift: address
// 4096 is index 1024. Array.from copies the list, so the caller's array need not outlive the call.
EM_JS(void, grilliStartBlink,
      (double framesPerSecond, int stepFrames, const int* pictures, int count), {
        Module.page.startBlink(framesPerSecond, stepFrames,
                               Array.from(HEAP32.subarray(pictures >> 2, (pictures >> 2) + count)));
      });

EM_JS(void, grilliShowCursor, (int column, int row, int shown),
      { Module.page.showCursor(column, row, Boolean(shown)); });

// Returns -1 when no event waits, else the event's modifiers. stringToUTF8 writes no more than the
// capacity, closing NUL included, so a longer name is cut.
EM_JS(int, grilliTakeKeyEvent, (char* key, int keyCapacity, char* code, int codeCapacity), {
  const e = Module.page.takeKeyEvent();
  if (!e) return -1;
  stringToUTF8(e.key, key, keyCapacity);
  stringToUTF8(e.code, code, codeCapacity);
  return e.modifiers;
});

// The await lets the browser handle its own events, key presses among them, while the C++ caller
// stands still; a plain EM_JS call would block them.
EM_ASYNC_JS(void, grilliWaitForKeyEvent, (double maxMs),
            { await Module.page.waitForKeyEvent(maxMs); });

// UTF8ToString makes JavaScript strings, so the C++ buffers may be reused after the call.
EM_JS(void, grilliShowText, (const char* utf8, const char* news, int picture),
      { Module.page.showText(UTF8ToString(utf8), UTF8ToString(news), Boolean(picture)); });
// Counts from the page's own time origin and does not jump when the system clock is set, so it
// suits measuring spans, not the time of day.
EM_JS(double, grilliNowMs, (), { return performance.now(); });
EM_JS(double, grilliSecondsSinceMidnight, (), { return Module.page.secondsSinceMidnight(); });
EM_JS(void, grilliPlayTone, (int hertz, double seconds), { Module.page.playTone(hertz, seconds); });
EM_JS(void, grilliBell, (), { Module.page.bell(); });
EM_JS(int, grilliOpenReport, (const char* utf8),
      { return Module.page.openReport(UTF8ToString(utf8)) ? 1 : 0; });
EM_JS(void, grilliProgramsEnded, (int status), { Module.page.programsEnded(status); });

namespace web::page {

// The buffer must hold width * height * 4 bytes, four for each pixel: 1,024,000 for a 640 by 400
// picture.
void showFrame(const std::uint8_t* rgba, int width, int height) {
  grilliShowFrame(rgba, width, height);
}

void keepPhase(int index, const std::uint8_t* rgba, int width, int height) {
  grilliKeepPhase(index, rgba, width, height);
}

void startBlink(double framesPerSecond, int stepFrames, const int* pictures, int count) {
  grilliStartBlink(framesPerSecond, stepFrames, pictures, count);
}

void showCursor(int column, int row, bool shown) { grilliShowCursor(column, row, shown ? 1 : 0); }

int takeKeyEvent(char* key, int keyCapacity, char* code, int codeCapacity) {
  return grilliTakeKeyEvent(key, keyCapacity, code, codeCapacity);
}

void waitForKeyEvent(double maxMs) { grilliWaitForKeyEvent(maxMs); }
void showText(const char* utf8, const char* news, bool picture) {
  grilliShowText(utf8, news, picture ? 1 : 0);
}
double nowMs() { return grilliNowMs(); }
double secondsSinceMidnight() { return grilliSecondsSinceMidnight(); }
void playTone(int hertz, double seconds) { grilliPlayTone(hertz, seconds); }
void bell() { grilliBell(); }
bool openReport(const char* utf8) { return grilliOpenReport(utf8) != 0; }
void programsEnded(int status) { grilliProgramsEnded(status); }

}  // namespace web::page
