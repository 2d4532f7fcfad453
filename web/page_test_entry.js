// The browser tests' one entry into the page, loaded only when the test has
// set `window.grilliTest` before the page loads. It wraps the calls that the
// machine makes to the page (and steers the painter), so that the page's own
// parts carry no test code. The test may set in `grilliTest`:
//   clockSeconds  a fixed time of day for the machine's clock
//   vgaFrame      a fixed VGA frame counter, for steady blink and cursor
//                 (it may be changed, or cleared, while the page runs)
// and reads back:
//   tones         every tone the machine scheduled: {hertz, seconds, start}
//   firstFrameMs  performance.now() when the first frame was on the canvas
//   waiting       true while the machine sleeps with no key waiting
//   sleeps        how many times the machine has slept in the page's event loop
//   exitStatus    the last program's exit status, once it has ended
//   notices       what the machine said on the page of its journal
//   screenText    the screen's text as the page holds it for its reader
//   announcements how many times something new was announced
//   announcedOver the screen's text when the last announcement was made
//   heapBytes()   the size of the machine's memory now

export function attachTest(test, {bridge, painter, machine}) {
  const wrap = (name, around) => {
    const original = bridge[name];
    bridge[name] = (...args) => around(original, ...args);
  };
  wrap('secondsSinceMidnight', (original) =>
    (typeof test.clockSeconds === 'number' ? test.clockSeconds : original()));
  wrap('playTone', (original, hertz, seconds) => {
    const start = original(hertz, seconds);
    (test.tones = test.tones || []).push({hertz, seconds, start});
    return start;
  });
  wrap('waitForKeyEvent', (original, maxMs) => {
    test.sleeps = (test.sleeps || 0) + 1;
    test.waiting = true;
    return original(maxMs).finally(() => { test.waiting = false; });
  });
  wrap('showText', (original, ...args) => {
    const result = original(...args);
    test.screenText = result.shown;
    if (result.told) {
      test.announcements = (test.announcements || 0) + 1;
      test.announcedOver = result.shown;
    }
    return result;
  });
  wrap('programsEnded', (original, status) => {
    original(status);
    test.exitStatus = status;
  });
  // What the machine said of its journal, in order.
  const say = bridge.journal.notice;
  bridge.journal.notice = (text) => {
    (test.notices = test.notices || []).push(text);
    say(text);
  };
  painter.firstShown.then(() => { test.firstFrameMs = performance.now(); });

  // The frame counter, fixed and freed as the page runs: the painter follows.
  const fixed = (frame) => (typeof frame === 'number' ? frame : -1);
  let vgaFrame = test.vgaFrame;
  Object.defineProperty(test, 'vgaFrame', {
    get: () => vgaFrame,
    set: (frame) => {
      vgaFrame = frame;
      painter.setFixedFrame(fixed(frame));
    },
  });
  painter.setFixedFrame(fixed(vgaFrame));
  test.heapBytes = () => machine.HEAPU8.length;
}
