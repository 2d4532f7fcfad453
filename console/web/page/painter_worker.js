// The screen's painter in a worker of its own, which owns the page's canvas.
// It takes these messages from the page (painter_link.js):
//   {canvas, originMs}     its canvas, and the page's performance.timeOrigin
//   {show: picture}        a screen that does not blink: shown at once
//   {keep: index, picture} the picture of one blink phase
//   {blink: schedule}      the kept phases are the screen: blink them
//   {fixedFrame}           hold the blink at this VGA frame (-1: follow the clock)
// and tells the page once, with {shown: true}, that the first picture is on
// the canvas.
import {makeScreenPainter} from './screen_painter.js';

let painter = null;
let told = false;
self.onmessage = (e) => {
  const m = e.data;
  if (m.canvas) {
    // The page's clock, which the machine's frame counter runs on.
    const originMs = m.originMs;
    const clock = {
      nowMs: () => performance.timeOrigin + performance.now() - originMs,
      after: (ms, run) => setTimeout(run, ms),
      cancel: (timer) => clearTimeout(timer),
    };
    painter = makeScreenPainter(m.canvas.getContext('2d', {alpha: false}), clock);
    return;
  }
  if (m.show) painter.show(m.show);
  if (m.keep !== undefined) painter.keep(m.keep, m.picture);
  if (m.blink) painter.blink(m.blink);
  if (m.fixedFrame !== undefined) painter.setFixedFrame(m.fixedFrame);
  if (!told && (m.show || m.blink)) {
    told = true;
    self.postMessage({shown: true});
  }
};
