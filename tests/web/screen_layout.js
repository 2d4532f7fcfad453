// The screen as the player's eye gets it, on the phones and windows an
// engine can be: a screenshot of the page, compared in the page with the
// canvas's own pixels, must show every pixel of the frame (no stroke of a
// letter lost at any pixel ratio, 1 included), the last column and row of
// device pixels must be the frame's own last ones (no line of the opposite
// edge), the screen must stand on whole device pixels, a phone held upright
// must give a column at least 9 CSS pixels, and the whole screen must be
// reachable by panning, the line being typed in sight where it pans. The
// screenshots are kept beside the expected frames.
'use strict';

const fs = require('fs');
const path = require('path');
const {kNoPicture, pixelsOf} = require('./session');

const kFrameTimeoutMs = 30000;
const kReadableColumnCss = 9;

// Each engine's phones and windows: Chromium and Firefox emulate phones,
// WebKitGTK is a desktop window at a pixel ratio of 1.
const kDevices = {
  chromium: [
    {name: 'pixel5', width: 393, height: 851, ratio: 2.75, touch: true},
    {name: 'pixel5_lying', width: 851, height: 393, ratio: 2.75, touch: true},
    {name: 'iphone_390', width: 390, height: 844, ratio: 3, touch: true},
    {name: 'iphone_430', width: 430, height: 932, ratio: 3, touch: true},
    {name: 'phone_ratio_1', width: 393, height: 851, ratio: 1, touch: true},
    {name: 'window_ratio_1', width: 1000, height: 700, ratio: 1, touch: false},
  ],
  firefox: [
    {name: 'pixel5', width: 393, height: 851, ratio: 2.75, touch: true},
    {name: 'pixel5_lying', width: 851, height: 393, ratio: 2.75, touch: true},
    {name: 'window_ratio_1', width: 1000, height: 700, ratio: 1, touch: false},
  ],
  webkit: [
    {name: 'window_ratio_1', width: 1000, height: 700, ratio: 1, touch: false},
    {name: 'narrow_window_ratio_1', width: 447, height: 813, ratio: 1, touch: false},
  ],
};

function preparePage() {
  window.grilliTest = {clockSeconds: 43200, vgaFrame: 0};
  // No session's unfinished game to resume, where the browser keeps the
  // site's storage from page to page.
  try {
    for (const key of Object.keys(localStorage)) {
      if (key.startsWith('ossin-grillikoju/')) localStorage.removeItem(key);
    }
  } catch (e) {
    // A document without storage (about:blank).
  }
}

// In the page: the screenshot `b64` (a PNG of the viewport in device
// pixels) against the canvas's own pixels where the canvas is in sight.
function compareInPage(b64, pixelsOfSource) {
  return (async () => {
    const image = new Image();
    image.src = `data:image/png;base64,${b64}`;
    await image.decode();
    const shot = document.createElement('canvas');
    shot.width = image.width;
    shot.height = image.height;
    const shotContext = shot.getContext('2d');
    shotContext.drawImage(image, 0, 0);
    const seen = shotContext.getImageData(0, 0, shot.width, shot.height).data;
    const canvas = document.getElementById('screen');
    const frame = await new Function(`return ${pixelsOfSource}`)()(canvas);
    if (!frame) return {noPicture: true};
    const ratio = window.devicePixelRatio;
    const box = canvas.getBoundingClientRect();
    const left = Math.round(box.left * ratio);
    const top = Math.round(box.top * ratio);
    const width = Math.round(box.width * ratio);
    const height = Math.round(box.height * ratio);
    const fw = canvas.width;
    const fh = canvas.height;
    let looked = 0;
    let differing = 0;
    const firstDiffering = [];
    const look = (dx, dy, fx, fy) => {
      const sx = left + dx;
      const sy = top + dy;
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) return;
      looked++;
      const s = (sy * shot.width + sx) * 4;
      const f = (fy * fw + fx) * 4;
      if (seen[s] !== frame[f] || seen[s + 1] !== frame[f + 1] || seen[s + 2] !== frame[f + 2]) {
        differing++;
        if (firstDiffering.length < 3) firstDiffering.push(`(${fx},${fy}) at (${sx},${sy})`);
      }
    };
    // Every pixel of the frame at the middle of the device pixels it maps
    // to, and the last device column and row, which must be the frame's
    // last ones.
    const columns = [...Array(fw).keys()].map((x) => [Math.floor((x + 0.5) * width / fw), x]);
    const rows = [...Array(fh).keys()].map((y) => [Math.floor((y + 0.5) * height / fh), y]);
    columns.push([width - 1, fw - 1]);
    rows.push([height - 1, fh - 1]);
    for (const [dy, fy] of rows) for (const [dx, fx] of columns) look(dx, dy, fx, fy);
    return {ratio, looked, differing, firstDiffering, box: {left: box.left, top: box.top,
            width: box.width, height: box.height}, viewport: document.documentElement.clientWidth,
            shotRatio: shot.width / document.documentElement.clientWidth};
  })();
}

async function checkDevice(engine, site, device, out, keepDir) {
  const origin = `http://127.0.0.1:${site.port}`;
  const name = `screen/${device.name} (${device.width}x${device.height} at ${device.ratio})`;
  const tab = await engine.openTab({device, origin, site, preload: {fn: preparePage, args: []}});
  try {
    await tab.goto(`${origin}/?program=keski.PEL`);
    // The status menu, which has stood still long enough for its text to
    // be read out: its prompt is drawn, nothing changes any more.
    await tab.waitFor(() => window.grilliTest.waiting === true &&
                          (window.grilliTest.screenText || '').includes('Rahnulia'),
                      {timeoutMs: kFrameTimeoutMs});
    const looks = [];
    // Panned to the start of the screen, then to its end.
    for (const end of [false, true]) {
      await tab.evaluate((toEnd) => {
        const display = document.getElementById('display');
        display.scrollLeft = toEnd ? display.scrollWidth : 0;
        return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      }, end);
      const png = await tab.screenshotPng();
      fs.writeFileSync(path.join(keepDir, `${out.engine}-${device.name}${end ? '-end' : ''}.png`),
                       png);
      looks.push(await tab.evaluate(compareInPage, Buffer.from(png).toString('base64'),
                                    pixelsOf.toString()));
    }
    if (looks.some((look) => look.noPicture)) {
      return out.notOk(name, kNoPicture);
    }
    const [start, end] = looks;
    const ratio = start.ratio;
    const widthDp = start.box.width * ratio;
    const heightDp = start.box.height * ratio;
    const column = start.box.width / 80;
    const size = `a character ${column.toFixed(1)} x ${(start.box.height / 25).toFixed(1)} CSS ` +
                 `pixels, ${(widthDp / 80).toFixed(1)} x ${(heightDp / 25).toFixed(1)} device pixels`;
    const problems = [];
    if (Math.abs(ratio - device.ratio) > 0.001 || Math.abs(start.shotRatio - ratio) > 0.01) {
      problems.push(`the page is at ${ratio} device pixels a CSS pixel, its screenshot at ` +
                    `${start.shotRatio.toFixed(3)}, not ${device.ratio}`);
    }
    // Within what layout's own units round a length to (1/64 CSS pixel).
    const whole = (v) => Math.abs(v - Math.round(v)) < 0.05;
    if (!whole(widthDp) || !whole(heightDp) || !whole(start.box.left * ratio) ||
        !whole(start.box.top * ratio)) {
      problems.push(`the screen stands at ${JSON.stringify(start.box)}, off whole device pixels`);
    }
    const upright = device.touch && device.height > device.width;
    if (upright && column < kReadableColumnCss - 0.01) {
      problems.push(`a column is ${column.toFixed(2)} CSS pixels, under ${kReadableColumnCss}`);
    }
    for (const look of looks) {
      if (!look.looked) problems.push('no pixel of the screen was in sight');
      if (look.differing) {
        problems.push(`${look.differing} of ${look.looked} pixels in sight are not the frame's: ` +
                      look.firstDiffering.join(', '));
      }
    }
    // The end of the screen comes into sight by panning.
    if (end.box.left + end.box.width > end.viewport + 0.5) {
      problems.push(`the screen's end stays ${(end.box.left + end.box.width - end.viewport)
          .toFixed(0)} CSS pixels out of sight`);
    }
    // Where the screen pans, the line being typed stays in sight: the price
    // asked for, its answer at the cursor beyond the middle of the row.
    if (await tab.evaluate(() => document.getElementById('display').classList.contains('pans'))) {
      if (device.touch) await tab.tap('#keys [data-key="1"]');
      else await tab.press('1');
      await tab.waitFor(() => window.grilliTest.waiting === true &&
                            (window.grilliTest.screenText || '').includes('??'),
                        {timeoutMs: kFrameTimeoutMs});
      const typed = await tab.evaluate(() => {
        const display = document.getElementById('display');
        const column = document.getElementById('screen').getBoundingClientRect().width / 80;
        const row = window.grilliTest.screenText.split('\n').find((r) => r.includes('??'));
        const x = (row.indexOf('??') + 3) * column;
        return {x, from: display.scrollLeft, to: display.scrollLeft + display.clientWidth,
                column};
      });
      if (typed.x < typed.from || typed.x + typed.column > typed.to) {
        problems.push(`the typed line's cursor at ${typed.x.toFixed(0)} CSS pixels is out of ` +
                      `sight (${typed.from.toFixed(0)} to ${typed.to.toFixed(0)})`);
      }
    }
    if (problems.length) {
      out.notOk(name, `${problems.join('; ')} (${size})`);
    } else {
      out.ok(`${name}: every pixel of the frame shown, its last column and row its own, on ` +
             `whole device pixels, all of it in reach, a typed line in sight; ${size}`);
    }
  } finally {
    await tab.close();
  }
}

async function checkScreenLayout(engine, site, out, keepDir) {
  for (const device of kDevices[engine.name]) {
    const why = device.touch ? engine.cannotDrive({touch: true, checkpoints: []}) : null;
    if (why) {
      out.skip(`screen/${device.name}`, why);
      continue;
    }
    try {
      await checkDevice(engine, site, device, out, keepDir);
    } catch (e) {
      out.notOk(`screen/${device.name}`, e.stack || String(e));
    }
  }
}

module.exports = {checkScreenLayout};
