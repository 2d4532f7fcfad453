// The page's half of the web platform, as the machine calls it: the object
// that page_bridge.cpp reaches as `Module.page`, each of its functions one
// call of the machine's, handed on to the part of the page that does it.

// The browser's local time of day, in seconds since midnight.
function secondsSinceMidnight() {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
}

// `parts`: the key queue, the painter's link, the screen's size and place,
// the screen's text, the speaker, the printed report, and the status line
// that tells the game has ended.
export function makeBridge({queue, painter, screenFit, screenText, speaker, openReport,
                            endedLine}) {
  return {
    showFrame(rgba, width, height) {
      screenFit.frameSize(width);
      painter.showFrame(rgba, width, height);
    },
    keepPhase(index, rgba, width, height) {
      screenFit.frameSize(width);
      painter.keepPhase(index, rgba, width, height);
    },
    startBlink: painter.startBlink,
    showCursor: screenFit.showCursor,
    takeKeyEvent: queue.take,
    waitForKeyEvent: queue.wait,
    showText: screenText.show,
    secondsSinceMidnight,
    playTone: speaker.playTone,
    bell: speaker.bell,
    openReport,
    // The screen stays as the last program left it; the status line under
    // it tells that the game is over and how to start it again.
    programsEnded() {
      queue.close();
      document.body.classList.add('ended');
      endedLine.hidden = false;
    },
  };
}
