// The screen's painter under Node, on a canvas of plain pixels and a clock
// that moves only when the test moves it:
//   node screen_painter_test.js PAINTER_MODULE
// What the canvas holds must be the picture that the screen shows at each
// moment: a picture shown at once, a blink's phases on the frame counter
// (drawn through the rectangle in which they differ), nothing of the next
// screen's pictures before its blink starts, the counter held where it is
// fixed.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const test = require('node:test');

// The browser's ImageData, as the painter uses it.
globalThis.ImageData = class {
  constructor(data, width, height) {
    this.data = data;
    this.width = width;
    this.height = height;
  }
};

// A 2D context over a canvas of 32-bit pixels; a change of its size clears
// it, as a browser's does.
function fakeContext() {
  const canvas = {pixels: new Uint32Array(0)};
  let width = 0, height = 0;
  const resize = () => { canvas.pixels = new Uint32Array(width * height); };
  Object.defineProperty(canvas, 'width', {get: () => width, set: (w) => { width = w; resize(); }});
  Object.defineProperty(canvas, 'height',
                        {get: () => height, set: (h) => { height = h; resize(); }});
  const context = {canvas, draws: 0};
  context.putImageData = (image, dx, dy, x = 0, y = 0, w = image.width, h = image.height) => {
    context.draws++;
    const from = new Uint32Array(image.data.buffer, image.data.byteOffset,
                                 image.width * image.height);
    for (let row = y; row < y + h; row++) {
      for (let col = x; col < x + w; col++) {
        canvas.pixels[(dy + row) * width + dx + col] = from[row * image.width + col];
      }
    }
  };
  return context;
}

// The page's clock: its time and its timers, run in order as it moves on.
function fakeClock() {
  let now = 0;
  let next = 1;
  const timers = new Map();
  return {
    nowMs: () => now,
    after: (ms, run) => {
      timers.set(next, {at: now + ms, run});
      return next++;
    },
    cancel: (id) => timers.delete(id),
    advance(ms) {
      const end = now + ms;
      for (;;) {
        const due = [...timers].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at);
        if (!due.length) break;
        const [id, timer] = due[0];
        timers.delete(id);
        now = Math.max(now, timer.at);
        timer.run();
      }
      now = end;
    },
    pending: () => timers.size,
  };
}

const kWidth = 24, kHeight = 10;

// A picture of one colour with a rectangle of another.
function picture(ground, mark, rect) {
  const rgba = new Uint8Array(kWidth * kHeight * 4);
  const pixels = new Uint32Array(rgba.buffer);
  pixels.fill(ground);
  if (rect) {
    for (let y = rect.y; y < rect.y + rect.h; y++) {
      pixels.fill(mark, y * kWidth + rect.x, y * kWidth + rect.x + rect.w);
    }
  }
  return {width: kWidth, height: kHeight, rgba};
}

const shows = (context, pic) =>
  context.canvas.width === pic.width && context.canvas.height === pic.height &&
  Buffer.from(context.canvas.pixels.buffer).equals(Buffer.from(pic.rgba.buffer));

// 70 frames a second, a step of 16 frames: a phase lasts 16/70 s.
const kRate = 70, kStep = 16;
const kStepMs = kStep / kRate * 1000;

async function loadPainter() {
  const source = fs.readFileSync(process.argv[2], 'utf8');
  return (await import(`data:text/javascript,${encodeURIComponent(source)}`)).makeScreenPainter;
}

// A blinking screen whose two phases differ in a block away from the edges.
const kBlink = {x: 5, y: 3, w: 6, h: 2};
const kOn = picture(0xff000000, 0xffaaaaaa, kBlink);
const kOff = picture(0xff000000, 0xff000000);

test('the painter', async (t) => {
  const makeScreenPainter = await loadPainter();
  const setUp = () => {
    const context = fakeContext();
    const clock = fakeClock();
    return {context, clock, painter: makeScreenPainter(context, clock)};
  };
  // The painter takes the pictures' pixels for its own, as a worker does.
  const copy = (pic) => ({...pic, rgba: pic.rgba.slice()});

  await t.test('a screen that does not blink is shown at once, at its size', () => {
    const {context, painter} = setUp();
    painter.show(copy(kOn));
    assert.ok(shows(context, kOn));
  });

  await t.test('a blink shows each phase whole at its steps of the frame counter', () => {
    const {context, clock, painter} = setUp();
    painter.keep(0, copy(kOn));
    painter.keep(1, copy(kOff));
    painter.blink({rate: kRate, step: kStep, pictures: [0, 1]});
    assert.ok(shows(context, kOn), 'step 0');
    // Halfway through each step from here.
    clock.advance(kStepMs / 2);
    for (const [step, want] of [[1, kOff], [2, kOn], [3, kOff]]) {
      clock.advance(kStepMs);
      assert.ok(shows(context, want), `step ${step}`);
    }
    // A flip draws only the block that blinks.
    const draws = context.draws;
    clock.advance(kStepMs);
    assert.equal(context.draws, draws + 1);
  });

  await t.test('the next screen\'s pictures wait for its blink, a shown screen stops it', () => {
    const {context, clock, painter} = setUp();
    painter.keep(0, copy(kOn));
    painter.keep(1, copy(kOff));
    painter.blink({rate: kRate, step: kStep, pictures: [0, 1]});
    clock.advance(kStepMs / 2);
    // The next screen blinks elsewhere: its first picture comes, and the
    // old blink must not flip parts of it onto the canvas.
    const next = picture(0xff0000aa, 0xffffffff, {x: 0, y: 0, w: kWidth, h: 1});
    const nextOff = picture(0xff0000aa, 0xff0000aa);
    painter.keep(0, copy(next));
    const before = context.canvas.pixels.slice();
    clock.advance(4 * kStepMs);
    assert.deepEqual(context.canvas.pixels, before, 'the screen before flipped on');
    painter.keep(1, copy(nextOff));
    painter.blink({rate: kRate, step: kStep, pictures: [0, 1]});
    assert.ok(shows(context, next), 'step 4: the next screen\'s first phase');
    clock.advance(kStepMs);
    assert.ok(shows(context, nextOff), 'step 5');
    painter.show(copy(kOff));
    clock.advance(4 * kStepMs);
    assert.ok(shows(context, kOff));
    assert.equal(clock.pending(), 0, 'a timer outlived the blink');
  });

  await t.test('a fixed frame counter holds the blink at its phase', () => {
    const {context, clock, painter} = setUp();
    painter.keep(0, copy(kOn));
    painter.keep(1, copy(kOff));
    painter.blink({rate: kRate, step: kStep, pictures: [0, 1]});
    clock.advance(kStepMs / 2);
    painter.setFixedFrame(kStep);
    assert.ok(shows(context, kOff));
    clock.advance(3 * kStepMs);
    assert.ok(shows(context, kOff));
    painter.setFixedFrame(-1);
    assert.ok(shows(context, kOff), 'step 3 of the clock');
    clock.advance(kStepMs);
    assert.ok(shows(context, kOn), 'step 4 of the clock');
  });
});
