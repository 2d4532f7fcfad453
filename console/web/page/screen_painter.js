// The screen's painter: puts the machine's pictures on the canvas and blinks
// between the kept pictures of a blinking screen on its own timer. It runs in
// a worker of its own that owns the page's canvas (painter_worker.js), so
// that a blink goes from here to the browser's compositor without the page's
// main thread; a browser that cannot hand a canvas to a worker runs it on the
// page (painter_link.js).
//
// A picture is {width, height, rgba}; a schedule is {rate, step, pictures}:
// the VGA's frames a second, and the kept picture that each step of `step`
// frames shows, the steps repeating from frame 0 (the machine works them
// out, so the blink's rules live there).

// `context` draws on the canvas; `clock` is the page's: {nowMs(), after(ms,
// run) -> timer, cancel(timer)}.
export function makeScreenPainter(context, clock) {
  const canvas = context.canvas;
  const phases = [];
  let timer = null;
  let rect = null;  // what a flip draws; null: the whole picture
  let schedule = null;
  let fixedFrame = -1;

  function stop() {
    if (timer !== null) clock.cancel(timer);
    timer = null;
  }

  function fit(width, height) {
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
  }

  function imageOf(picture) {
    return new ImageData(new Uint8ClampedArray(picture.rgba.buffer, picture.rgba.byteOffset,
                                               picture.rgba.byteLength),
                         picture.width, picture.height);
  }

  function show(picture) {
    stop();
    schedule = null;
    fit(picture.width, picture.height);
    context.putImageData(imageOf(picture), 0, 0);
  }

  // The screen before it is over: its flips stop before its pictures change.
  function keep(index, picture) {
    stop();
    const image = imageOf(picture);
    phases[index] = {image, pixels: new Uint32Array(image.data.buffer, image.data.byteOffset,
                                                    image.width * image.height)};
  }

  // The indexes of the phases that the schedule shows.
  function shownPhases() { return [...new Set(schedule.pictures)]; }

  // The rectangle in which the shown phases differ: a flip draws only that.
  function differingRect() {
    const all = shownPhases().map((index) => phases[index]);
    const first = all[0];
    const width = first.image.width;
    let top = Infinity, bottom = -1, left = Infinity, right = -1;
    for (const other of all.slice(1)) {
      const a = first.pixels, b = other.pixels;
      for (let at = 0; at < a.length; at++) {
        if (a[at] === b[at]) continue;
        const y = Math.floor(at / width), x = at % width;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
        if (x < left) left = x;
        if (x > right) right = x;
      }
    }
    if (bottom < 0) return null;
    return {x: left, y: top, w: right - left + 1, h: bottom - top + 1};
  }

  function clockFrame() { return Math.floor(clock.nowMs() / 1000 * schedule.rate); }

  // The index of the phase at VGA frame `frame`.
  function phaseAt(frame) {
    const pictures = schedule.pictures;
    return pictures[Math.floor(frame / schedule.step) % pictures.length];
  }

  function draw() {
    const kept = phases[phaseAt(fixedFrame >= 0 ? fixedFrame : clockFrame())];
    if (!kept) return;
    const image = kept.image;
    if (rect) {
      context.putImageData(image, 0, 0, rect.x, rect.y, rect.w, rect.h);
    } else {
      fit(image.width, image.height);
      context.putImageData(image, 0, 0);
    }
  }

  // Draws the phase of now, and sleeps until the next step.
  function flip() {
    draw();
    const next = (Math.floor(clockFrame() / schedule.step) + 1) * schedule.step;
    const ms = next / schedule.rate * 1000 - clock.nowMs();
    timer = clock.after(Math.max(1, ms + 1), flip);
  }

  function blink(newSchedule) {
    stop();
    schedule = newSchedule;
    if (shownPhases().some((index) => !phases[index])) return;
    // The whole new screen first, then only what blinks.
    rect = null;
    draw();
    rect = differingRect();
    flip();
  }

  function setFixedFrame(frame) {
    fixedFrame = frame;
    if (schedule && timer !== null) draw();
  }

  return {show, keep, blink, setFixedFrame};
}
