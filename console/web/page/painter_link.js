// The page's link to the screen's painter (screen_painter.js): in a worker of
// its own where the browser can hand a canvas to one, so that the blink never
// wakes the page, else here on the page. A blinking screen comes as the
// picture of each phase, which the painter keeps and flips between on the
// VGA's frame counter: the machine is not woken for the blink, and nothing is
// rendered again.
import {makeScreenPainter} from './screen_painter.js';

// The machine's pixels stay in its memory: the painter gets a copy.
function pictureOf(rgba, width, height) { return {width, height, rgba: rgba.slice()}; }

// {show, keep, blink, setFixedFrame} as the painter has them, with the
// machine's pixels; `firstShown` resolves once the first picture is on the
// canvas.
export function linkPainter(canvas) {
  let shown;
  const firstShown = new Promise((resolve) => { shown = resolve; });
  let painter;
  if (canvas.transferControlToOffscreen && window.Worker) {
    const offscreen = canvas.transferControlToOffscreen();
    const worker = new Worker(new URL('painter_worker.js', import.meta.url), {type: 'module'});
    worker.postMessage({canvas: offscreen, originMs: performance.timeOrigin}, [offscreen]);
    worker.onmessage = (e) => { if (e.data.shown) shown(); };
    const send = (message, picture) => worker.postMessage(message, [picture.rgba.buffer]);
    painter = {
      show: (picture) => send({show: picture}, picture),
      keep: (index, picture) => send({keep: index, picture}, picture),
      blink: (schedule) => worker.postMessage({blink: schedule}),
      setFixedFrame: (frame) => worker.postMessage({fixedFrame: frame}),
    };
  } else {
    const clock = {
      nowMs: () => performance.now(),
      after: (ms, run) => setTimeout(run, ms),
      cancel: (timer) => clearTimeout(timer),
    };
    const onPage = makeScreenPainter(canvas.getContext('2d', {alpha: false}), clock);
    const telling = (f) => (arg) => {
      f(arg);
      shown();
    };
    painter = {...onPage, show: telling(onPage.show), blink: telling(onPage.blink)};
  }
  return {
    showFrame: (rgba, width, height) => painter.show(pictureOf(rgba, width, height)),
    keepPhase: (index, rgba, width, height) => painter.keep(index, pictureOf(rgba, width, height)),
    // Step k of `step` frames at `rate` frames a second shows the kept
    // picture pictures[k % pictures.length], as the machine worked it out.
    startBlink: (rate, step, pictures) => painter.blink({rate, step, pictures}),
    setFixedFrame: (frame) => painter.setFixedFrame(frame),
    firstShown,
  };
}
