// One session of the scenarios in one engine's tab: the keys of each
// checkpoint, then the checks of what the page shows (see page_test.js).
// Everything here reaches the page through the tab that each engine's start
// in engines/ makes, the same for every engine.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kTestVgaFrame = 0;  // web_scenarios.h: blink and cursor on
const kFrameTimeoutMs = 30000;
const kSirenTimeoutMs = 90000;
// Longer than the cursor's and the characters' half periods at 70 frames a
// second (8 and 16 frames).
const kBlinkOutlivesMs = 300;
// Pixel 5: a phone held upright, touch and no hardware keyboard.
const kPhone = {width: 393, height: 851, ratio: 2.75, touch: true};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Before the page's own scripts: the test's settings, and the browsers that
// the session's options describe.
function preparePage(session, clock, frame, popupBlocked, downloadBlocked, noOffscreen) {
  window.grilliTest = {clockSeconds: clock, vgaFrame: frame, prevented: []};
  // A session starts with no game of another's to resume, wherever its
  // browser keeps the site's storage; its own pages loaded again go on.
  // (A document before the page's, about:blank, has no storage to clear.)
  const started = 'grilli-test-session';
  try {
    if (localStorage.getItem(started) !== session) {
      for (const key of Object.keys(localStorage)) {
        if (key.startsWith('ossin-grillikoju/')) localStorage.removeItem(key);
      }
      localStorage.setItem(started, session);
    }
  } catch (e) {
    // no storage here
  }
  // A popup blocker answers window.open with null.
  if (popupBlocked) window.open = () => null;
  // A browser whose links cannot download.
  if (downloadBlocked) delete HTMLAnchorElement.prototype.download;
  // A browser that cannot hand a canvas to a worker.
  if (noOffscreen) delete HTMLCanvasElement.prototype.transferControlToOffscreen;
}

async function machineWaits(tab) {
  await tab.waitFor(
      () => window.grilliTest.waiting === true || window.grilliTest.exitStatus !== undefined,
      {timeoutMs: kFrameTimeoutMs, pollMs: 5});
}

// ---- keys ----
// A tap on the on-screen key for a key name ("Control+Pause" is Break), or
// "ime:X": X typed on the phone's own keyboard.
async function tapKey(tab, token) {
  if (token.startsWith('ime:')) {
    const focused = await tab.evaluate(
        () => document.activeElement === document.getElementById('typing'));
    if (!focused) await tab.tap('#device-keys');
    return tab.typeOnDeviceKeyboard(token.slice(4));
  }
  const selector = token === 'Control+Pause' ? '#break' : `#keys [data-key="${token}"]`;
  if (!(await tab.evaluate((s) => !!document.querySelector(s), selector))) {
    throw new Error(`no on-screen key for ${token}`);
  }
  await tab.tap(selector);
}

// Keys that reach the page together, in one task, as keys typed while the
// machine is busy do: the machine finds them all at its next look.
async function pressTogether(tab, names) {
  await tab.evaluate((keys) => {
    const target = document.activeElement || document.body;
    for (const key of keys) {
      target.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
    }
  }, names);
}

// ---- the canvas ----
// The page's canvas may belong to a worker, which leaves the page no context
// of its own on it: the tests read what it shows through a copy. Firefox
// copies a worker's canvas by asking the worker for its picture while the
// page's thread waits, and when no answer has come within its snapshot
// timeout (now and then on a loaded machine) it copies nothing: the copy
// stays transparent, which the screen's opaque canvas never is. Such a copy
// is no look at the screen, and the canvas is read again; null once no read
// has given a picture for 30 s.
async function pixelsOf(canvas) {
  const until = performance.now() + 30000;
  for (;;) {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    for (let alpha = 3; alpha < data.length; alpha += 4) {
      if (data[alpha] !== 0) return data;
    }
    if (performance.now() > until) return null;
    await new Promise((r) => setTimeout(r, 50));
  }
}

const kNoPicture = 'the browser gave no picture of the canvas for 30 s';

// A page in the background (behind the report's own page) does not update
// what its worker's canvas shows until it is in front again: the canvas is
// read as the player sees it, in front. Polls the canvas in the page until
// it equals the expected pixels.
async function canvasMatches(tab, expected, width, height, timeoutMs) {
  await tab.front();
  return tab.evaluate(async (b64, w, h, limitMs, pixelsOfSource) => {
    const want = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const canvas = document.getElementById('screen');
    const pixelsOf = new Function(`return ${pixelsOfSource}`)();
    const started = performance.now();
    let last = {size: '', differing: -1};
    for (;;) {
      if (canvas.width === w && canvas.height === h) {
        const got = await pixelsOf(canvas);
        if (!got) return {ok: false, size: `${w}x${h}`, noPicture: true};
        let differing = 0;
        for (let i = 0; i < got.length; i += 4) {
          if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] ||
              got[i + 3] !== want[i + 3]) {
            differing++;
          }
        }
        if (differing === 0) return {ok: true};
        last = {size: `${w}x${h}`, differing};
      } else {
        last = {size: `${canvas.width}x${canvas.height}`, differing: -1};
      }
      if (performance.now() - started > limitMs) return {ok: false, ...last};
      await new Promise((r) => setTimeout(r, 50));
    }
  }, expected.toString('base64'), width, height, timeoutMs, pixelsOf.toString());
}

// With the clock running (the page's blink no longer fixed) the canvas shows
// every look that the blinking text and the cursor give the screen, then the
// clock is fixed again.
async function checkBlinkRunning(tab, out, name, looks) {
  await tab.front();
  const seen = await tab.evaluate(async (ms, minSamples, frozen, pixelsOfSource) => {
    const canvas = document.getElementById('screen');
    const pixelsOf = new Function(`return ${pixelsOfSource}`)();
    const hashes = new Set();
    let samples = 0;
    let noPicture = false;
    window.grilliTest.vgaFrame = undefined;
    // At least so many looks at the canvas, however long a stall of the
    // test's own loop (a loaded machine) makes them take.
    const end = performance.now() + ms;
    const latest = end + 10 * ms;
    while ((performance.now() < end || samples < minSamples) && performance.now() < latest) {
      const d = await pixelsOf(canvas);
      if (!d) {
        noPicture = true;
        break;
      }
      let h = 0;
      for (let i = 0; i < d.length; i += 4) {
        h = (Math.imul(h, 31) + d[i] + (d[i + 1] << 8) + (d[i + 2] << 16)) | 0;
      }
      hashes.add(h);
      samples++;
      await new Promise((r) => setTimeout(r, 15));
    }
    window.grilliTest.vgaFrame = frozen;
    return {looks: hashes.size, samples, noPicture};
  }, 1500, 50, kTestVgaFrame, pixelsOf.toString());
  if (seen.noPicture) {
    out.notOk(name, `with the clock running ${kNoPicture}`);
  } else if (seen.looks === looks) {
    out.ok(`${name}: with the clock running, the ${looks} looks of the blink and the cursor`);
  } else {
    out.notOk(name, `with the clock running the canvas showed ${seen.looks} looks in ` +
                        `${seen.samples} samples over 1.5 s or more, not the ` +
                        `${looks} that the blink and the cursor give this screen`);
  }
}

// Where the browser can hand a canvas to a worker, the screen's painter has
// the page's canvas (and the page has no context on it); elsewhere the page
// paints it itself. The look comes once the first frame is on the canvas: a
// context taken before the page hands the canvas on would keep it here.
async function checkPainter(tab, out, name, inWorker) {
  await tab.waitFor(() => window.grilliTest.firstFrameMs !== undefined,
                    {timeoutMs: kFrameTimeoutMs});
  const transferred = await tab.evaluate(() => {
    try {
      document.getElementById('screen').getContext('2d');
      return false;
    } catch (e) {
      return true;
    }
  });
  if (transferred === inWorker) {
    out.ok(`${name}: the screen painted ${inWorker ? 'in a worker' : 'by the page'}`);
  } else {
    out.notOk(name, `the screen is painted ${transferred ? 'in a worker' : 'by the page'}, not ` +
                        `${inWorker ? 'in a worker' : 'by the page'}`);
  }
}

async function saveCanvas(tab, file) {
  const url = await tab.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
}

// ---- checks of one checkpoint ----
async function checkTones(tab, out, name, expected) {
  try {
    await tab.waitFor((n) => (window.grilliTest.tones || []).length >= n,
                      {timeoutMs: kSirenTimeoutMs, pollMs: 100}, expected.length);
  } catch (e) {
    const got = await tab.evaluate(() => (window.grilliTest.tones || []).length);
    return out.notOk(`${name}: tones`, `${got} of ${expected.length} tones scheduled`);
  }
  const tones = await tab.evaluate(() => window.grilliTest.tones);
  if (tones.length !== expected.length) {
    return out.notOk(`${name}: tones`, `${tones.length} tones, the machine played ${expected.length}`);
  }
  let gaps = 0;
  for (let i = 0; i < tones.length; i++) {
    const [hertz, seconds] = expected[i];
    if (tones[i].hertz !== hertz || Math.abs(tones[i].seconds - seconds) > 1e-9) {
      return out.notOk(`${name}: tones`, `tone ${i} is ${JSON.stringify(tones[i])}, ` +
                                             `the machine's is ${hertz} Hz for ${seconds} s`);
    }
    if (i > 0 && Math.abs(tones[i].start - (tones[i - 1].start + tones[i - 1].seconds)) > 1e-6) {
      gaps++;
    }
  }
  // Each tone is scheduled where the one before it ends. Only a stall of the
  // whole page longer than the sound's lead (a loaded machine) may open a
  // gap; a page that started each tone when asked would have one at nearly
  // every tone.
  if (gaps > tones.length / 50) {
    return out.notOk(`${name}: tones`, `${gaps} of ${tones.length} tones do not start where the ` +
                                           'one before them ends');
  }
  out.ok(`${name}: ${tones.length} tones as the machine's list, back to back (${gaps} gaps)`);
}

// The page's text for its reader: the machine's rows without their trailing
// blanks and without the empty rows at the end, or the page's words for the
// picture. It follows the screen once the program has waited a moment.
function rowsText(text) {
  const rows = text.split('\n').map((row) => row.replace(/ +$/, ''));
  while (rows.length && rows[rows.length - 1] === '') rows.pop();
  return rows.join('\n');
}

// The text can be selected and copied, box characters and all: with the
// mouse dragged over the whole screen and Ctrl+C where there is a mouse, by
// the selection's own means on a phone.
async function copiesScreenText(tab, touch) {
  await tab.evaluate(() => navigator.clipboard.writeText(''));
  if (touch) {
    return tab.evaluate(async () => {
      const text = document.getElementById('screen-text');
      window.getSelection().selectAllChildren(text);
      const done = document.execCommand('copy');
      window.getSelection().removeAllRanges();
      return done && (await navigator.clipboard.readText()) === text.textContent;
    });
  }
  // From the first cell to the end of the last row of text.
  const {box, text} = await tab.evaluate(() => ({
    box: document.getElementById('screen').getBoundingClientRect().toJSON(),
    text: document.getElementById('screen-text').getBoundingClientRect().toJSON(),
  }));
  await tab.drag({x: box.left + 1, y: box.top + 1},
                 {x: Math.min(box.right, text.right) - 1, y: Math.min(box.bottom, text.bottom) - 1},
                 4);
  // Without a selection Ctrl+C would be the game's key.
  if (!(await tab.evaluate(() => window.getSelection().isCollapsed))) await tab.press('Control+c');
  return tab.evaluate(async () => {
    const same = (await navigator.clipboard.readText()) ===
        document.getElementById('screen-text').textContent;
    window.getSelection().removeAllRanges();
    document.getElementById('screen').focus();
    // The copy's Ctrl+C went to the browser, as it should.
    window.grilliTest.prevented = [];
    return same;
  });
}

async function checkScreenText(tab, out, name, want, touch) {
  const picture = want.width === 320;
  try {
    await tab.waitFor((expected, isPicture) => {
      const element = document.getElementById('screen-text');
      const shown = isPicture ? element.dataset.picture : expected;
      return shown && element.textContent === shown;
    }, {timeoutMs: kFrameTimeoutMs}, rowsText(want.text), picture);
  } catch (e) {
    const got = await tab.evaluate(() => document.getElementById('screen-text').textContent);
    return out.notOk(`${name}: screen text`, `the page's text reads\n${got}\ninstead of\n` +
                                                 (picture ? 'the words for the picture' : want.text));
  }
  // What was announced last was on the screen then (or is the picture's
  // words); the echo of typed keys since then is not announced.
  const told = await tab.evaluate(() => ({
    news: document.getElementById('news').textContent,
    text: window.grilliTest.announcedOver || '',
    count: window.grilliTest.announcements || 0,
  }));
  const rows = new Set(told.text.split('\n'));
  const stray = told.news.split('\n').filter((line) => line && !rows.has(line) && line !== told.text);
  const copied = await copiesScreenText(tab, touch);
  if (!copied) out.notOk(`${name}: copied`, 'the clipboard does not get the screen\'s text');
  if (!told.count) return out.notOk(`${name}: announced`, 'nothing has been announced');
  if (stray.length) return out.notOk(`${name}: announced`, `not on the screen: ${stray.join(' / ')}`);
  if (copied) out.ok(`${name}: the page's text is the screen${picture ? "'s picture" : ''}, and copies`);
}

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

async function checkAccessibility(tab, out, name) {
  if (!(await tab.evaluate(() => typeof window.axe === 'object'))) {
    await tab.evaluate((source) => {
      (0, eval)(source);
      return true;
    }, axeSource);
  }
  const violations = await tab.evaluate(async () => {
    const result = await window.axe.run(document, {resultTypes: ['violations']});
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
  });
  if (violations.length) {
    out.notOk(`${name}: axe-core`, violations.join('\n'));
  } else {
    out.ok(`${name}: axe-core finds no violation`);
  }
}

async function checkInstallable(tab, out, name) {
  if (!tab.installabilityErrors) {
    return out.skip(`${name}: installable`, 'the installability check is Chromium\'s own');
  }
  // The manifest and the worker load a moment after the page.
  await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const errors = await tab.installabilityErrors();
  if (errors.length) {
    out.notOk(`${name}: installable`, errors.join(', '));
  } else {
    out.ok(`${name}: Chromium finds the page installable`);
  }
}

// What the page asked of the network while it was gone. The browser's own
// look for a new version of the worker, at each opening, is not the page's:
// without the network it finds none and keeps the worker.
function askedOffline(site) {
  return site.askedOffline().filter((url) => url !== '/service_worker.js');
}

// Opens the page again with the network gone: every file must come from the
// offline copy that the first visit left. The network stays gone for the
// session's keys, and nothing may be asked of it.
async function reloadOffline(tab, out, site, name) {
  await tab.waitFor(() => navigator.serviceWorker.controller &&
                        navigator.serviceWorker.controller.state === 'activated',
                    {timeoutMs: kFrameTimeoutMs});
  site.setOffline(true);
  let opened = false;
  try {
    await tab.reload();
    opened = await tab.evaluate(() => document.getElementById('screen') !== null);
  } catch (e) {
    opened = false;
  }
  const asked = askedOffline(site);
  if (!opened || asked.length) {
    out.notOk(`${name}: offline`, `not from the offline copy: ${asked.join(', ') || 'the page'}`);
  } else {
    out.ok(`${name}: the page opened again offline from its copy`);
  }
}

// A file of the served site written anew, with its precompressed copies, as
// an upload puts it there.
function upload(file, text) {
  fs.writeFileSync(file, text);
  fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(text));
  fs.writeFileSync(`${file}.gz`, zlib.gzipSync(text));
}

// The outcome of the worker's next update: the state its new worker came to
// ('activated', or 'redundant' when its install failed), or 'none' when
// there was no new worker.
async function updateWorker(tab) {
  return tab.evaluate(async (limitMs) => {
    const registration = await navigator.serviceWorker.getRegistration();
    const outcome = new Promise((resolve) => {
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'activated' || worker.state === 'redundant') resolve(worker.state);
        });
      }, {once: true});
      setTimeout(() => resolve('none'), limitMs);
    });
    await registration.update().catch(() => {});
    return outcome;
  }, kFrameTimeoutMs);
}

// The offline copy's caches, and the text of `file` in each.
async function offlineCopies(tab, file) {
  return tab.evaluate(async (name) => Promise.all((await caches.keys()).map(async (cache) => {
    const cached = await (await caches.open(cache)).match(name);
    return {cache, text: cached ? await cached.text() : null};
  })), file);
}

// A new build of the site (a new worker, with its precompressed copies), on
// the next visit with the network, replaces the offline copy, and only once
// the whole of it is there: a worker uploaded before the files it names
// caches nothing and leaves the old copy whole; a worker that finds no room
// on the device says so on the page.
async function checkNewBuild(tab, out, site, name) {
  const asked = askedOffline(site);
  if (asked.length) out.notOk(`${name}: offline`, `asked the network for ${asked.join(', ')}`);
  const workerFile = path.join(site.dir, 'service_worker.js');
  const worker = fs.readFileSync(workerFile, 'utf8');
  const version = /'grillikoju-([0-9a-f]+)'/.exec(worker);
  if (!version) return out.notOk(`${name}: new build`, 'the worker names no versioned cache');
  const current = `grillikoju-${version[1]}`;
  const changedName = 'speaker.js';
  const changedFile = path.join(site.dir, changedName);
  const before = fs.readFileSync(changedFile, 'utf8');
  const after = `${before}// the next build\n`;
  const digest = crypto.createHash('sha256').update(after).digest('hex');
  const nextWorker = (to) => worker.replace(current, to)
      .replace(new RegExp(`('${changedName}': ')[0-9a-f]{64}'`), `$1${digest}'`);
  const which = (text) => (text === before ? 'old' : text === after ? 'new' : text);
  const holds = async (cache, text) => {
    const got = await offlineCopies(tab, changedName);
    return {right: got.length === 1 && got[0].cache === cache && got[0].text === text,
            said: got.map((c) => `${c.cache} (${which(c.text)})`).join(', ')};
  };
  site.setOffline(false);

  // Only the new worker is uploaded: its install fails, the old copy stays.
  const next = `${current}0`;
  upload(workerFile, nextWorker(next));
  const half = await updateWorker(tab);
  let held = await holds(current, before);
  if (half !== 'redundant' || !held.right) {
    out.notOk(`${name}: half uploaded`,
              `the new worker came to ${half}, the caches hold ${held.said}`);
  } else {
    out.ok(`${name}: a site half uploaded is not cached, the old copy stays whole`);
  }

  // The rest comes: the new version replaces the copy.
  upload(changedFile, after);
  const whole = await updateWorker(tab);
  held = await holds(next, after);
  if (whole !== 'activated' || !held.right) {
    out.notOk(`${name}: new build`, `the new worker came to ${whole}, the caches hold ` +
                                    `${held.said}, not only ${next} (new)`);
  } else {
    out.ok(`${name}: the whole new build replaced the offline copy`);
  }

  // A version for which the device has no room: the page says so. Only
  // Chromium's DevTools protocol can make the origin's quota small.
  if (!tab.cdp) {
    return out.skip(`${name}: no room`, 'the quota is set through Chromium\'s DevTools');
  }
  const origin = `http://127.0.0.1:${site.port}`;
  const {usage} = await tab.evaluate(() => navigator.storage.estimate());
  await tab.cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: usage + 4096});
  try {
    upload(workerFile, nextWorker(`${next}0`));
    const full = await updateWorker(tab);
    held = await holds(next, after);
    const notice = await tab.evaluate(() => {
      const line = document.getElementById('no-room-update');
      return !document.getElementById('notice').hidden && !line.hidden &&
          line.getBoundingClientRect().height > 0;
    });
    if (full !== 'redundant' || !held.right || !notice) {
      const said = notice ? 'says so' : 'does not say that there was no room';
      out.notOk(`${name}: no room`, `the new worker came to ${full}, the caches hold ` +
                                    `${held.said}, and the page ${said}`);
    } else {
      out.ok(`${name}: with no room for a new version the page says so, the old copy stays`);
    }
  } finally {
    await tab.cdp.send('Storage.overrideQuotaForOrigin', {origin});
  }
}

// The status line under the canvas, shown once the programs have ended.
async function checkStatusLine(tab, out, name, ended) {
  const line = await tab.evaluate(() => {
    const status = document.getElementById('ended').getBoundingClientRect();
    const screen = document.getElementById('screen').getBoundingClientRect();
    return {shown: !document.getElementById('ended').hidden && status.height > 0,
            clear: status.top >= screen.bottom};
  });
  if (!ended) {
    if (line.shown) out.notOk(`${name}: status line`, 'the page says the game ended while it runs');
  } else if (!line.shown) {
    out.notOk(`${name}: status line`, 'the page does not say that the game has ended');
  } else if (!line.clear) {
    out.notOk(`${name}: status line`, 'the status line covers the screen');
  } else {
    out.ok(`${name}: the page says the game has ended, under the screen`);
  }
}

// The journal of the game in the site's storage: kept while the game goes
// on, the last game's once it has ended by itself.
const kJournalKey = 'ossin-grillikoju/journal';
const kLastJournalKey = 'ossin-grillikoju/last.journal';

async function checkJournal(tab, out, name, ended, startedOver = false) {
  const kept = await tab.evaluate((journal, last) => ({
    journal: localStorage.getItem(journal) !== null,
    last: localStorage.getItem(last) !== null,
  }), kJournalKey, kLastJournalKey);
  if (ended && (kept.journal || !kept.last)) {
    out.notOk(`${name}: journal`, kept.journal ? 'the game is over and its journal is still to resume'
                                               : 'the game is over and no last game\'s journal is kept');
  } else if (!ended && !kept.journal) {
    out.notOk(`${name}: journal`, 'the game goes on and keeps no journal');
  } else if (startedOver && !kept.last) {
    out.notOk(`${name}: journal`, 'the game set aside for a new one is not the last game\'s');
  } else if (startedOver) {
    out.ok(`${name}: a new game, the one set aside kept as the last game's`);
  } else if (ended) {
    out.ok(`${name}: the game over, its journal is the last game's and none is left to resume`);
  }
}

// The page opened again (loaded again, or closed and opened in a new tab)
// once the machine has written all it asked into its journal, waiting for
// a key: the page's machine starts again, and goes on with the game.
async function openAgain(tab, out, name, how, url) {
  await machineWaits(tab);
  if (how === 'reload') {
    await tab.reload();
  } else {
    await tab.reopen();
    await tab.goto(url);
  }
  await tab.waitFor(() => window.grilliTest.firstFrameMs !== undefined,
                    {timeoutMs: kFrameTimeoutMs});
  await makeScrollable(tab, out, name);
}

// The page's control for a new game, pressed twice as it asks (a tap among
// the on-screen keys on a touch screen): the page opens again with the
// programs starting over.
async function startOver(tab, out, name, touch) {
  await machineWaits(tab);
  await tab.evaluate(() => { window.grilliTest.leaving = true; });
  if (touch) {
    await tab.tap('#keys #new-game');
    await tab.tap('#keys #new-game');
  } else {
    await tab.evaluate(() => {
      const button = document.getElementById('new-game');
      button.click();
      setTimeout(() => button.click(), 100);
      return true;
    });
  }
  const end = Date.now() + kFrameTimeoutMs;
  for (;;) {
    try {
      if (await tab.evaluate(() => !window.grilliTest.leaving &&
                                   window.grilliTest.firstFrameMs !== undefined)) {
        break;
      }
    } catch (e) {
      // The page is on its way.
    }
    if (Date.now() > end) throw new Error(`${name}: the page did not start a new game`);
    await sleep(100);
  }
  await makeScrollable(tab, out, name);
}

// The site opened in a second page of the browser meanwhile: it plays
// without a journal of its own and says so, and the first page's journal
// stays as the first page wrote it.
async function secondPage(tab, out, name, url) {
  await machineWaits(tab);
  const journal = await tab.evaluate((key) => localStorage.getItem(key), kJournalKey);
  const other = await tab.another();
  try {
    await other.goto(url);
    await other.waitFor(() => (window.grilliTest.notices || []).length > 0 &&
                              window.grilliTest.waiting === true,
                        {timeoutMs: kFrameTimeoutMs});
    const said = await other.evaluate(() => window.grilliTest.notices);
    const after = await other.evaluate((key) => localStorage.getItem(key), kJournalKey);
    if (after !== journal) {
      out.notOk(`${name}: a second page`, 'the second page changed the first one\'s journal');
    } else if (said.length !== 1) {
      out.notOk(`${name}: a second page`, `the second page said ${JSON.stringify(said)}`);
    } else {
      out.ok(`${name}: a second page plays without a journal and says so: ${said[0]}`);
    }
  } finally {
    await other.close();
  }
  await tab.front();
}

// The resumed page says, once, that the game goes on.
async function checkResumedSaid(tab, out, name) {
  try {
    await tab.waitFor(() => (window.grilliTest.notices || []).length > 0,
                      {timeoutMs: kFrameTimeoutMs});
  } catch (e) {
    return out.notOk(`${name}: resumed`, 'the page does not say that the game goes on');
  }
  const said = await tab.evaluate(() => window.grilliTest.notices);
  if (said.length === 1) {
    out.ok(`${name}: the page says the game goes on: ${said[0]}`);
  } else {
    out.notOk(`${name}: resumed`, `the page said ${JSON.stringify(said)}`);
  }
}

// The report comes a moment after the frame that announces it: the last of
// what `list` gives (each a value or a promise of one), once there is one.
async function lastOf(list, what) {
  const deadline = Date.now() + kFrameTimeoutMs;
  for (;;) {
    const items = await list();
    if (items.length) {
      const late = sleep(Math.max(0, deadline - Date.now())).then(() => {
        throw new Error(`nothing as ${what} within ${kFrameTimeoutMs} ms`);
      });
      return Promise.race([items[items.length - 1], late]);
    }
    if (Date.now() > deadline) throw new Error(`nothing as ${what} within ${kFrameTimeoutMs} ms`);
    await sleep(50);
  }
}

async function checkReport(out, name, list, want, how) {
  let report;
  try {
    report = await lastOf(list, how);
  } catch (e) {
    return out.notOk(`${name}: report`, String(e.message || e));
  }
  if (report.text !== want) {
    out.notOk(`${name}: report`, `the report reads\n${report.text}\ninstead of\n${want}`);
  } else if (report.name !== undefined && !report.name.endsWith('.txt')) {
    out.notOk(`${name}: report`, `the report downloads as ${report.name}, not as a text file`);
  } else {
    out.ok(`${name}: the printed report as ${how}`);
  }
}

async function checkScrolling(tab, out, name) {
  const state = await tab.evaluate(
      () => ({y: window.scrollY, prevented: window.grilliTest.prevented}));
  if (state.y !== 0) out.notOk(`${name}: no scrolling`, `the page scrolled to ${state.y}`);
  if (state.prevented.some((p) => !p)) {
    out.notOk(`${name}: no scrolling`, 'a key went on to the browser');
  }
  await tab.evaluate(() => { window.grilliTest.prevented = []; });
}

// Makes the page able to scroll, so that a key that is not stopped would.
// No scroll bar takes room from the screen, which stays as it was laid out.
async function makeScrollable(tab, out, name) {
  const could = await tab.evaluate(() => {
    for (const element of [document.documentElement, document.body]) {
      element.style.overflow = 'auto';
      element.style.height = 'auto';
      element.style.display = 'block';
    }
    document.documentElement.style.scrollbarWidth = 'none';
    const tall = document.createElement('div');
    tall.style.height = '4000px';
    document.body.appendChild(tall);
    window.scrollTo(0, 10);
    const scrolled = window.scrollY === 10;
    window.scrollTo(0, 0);
    // A phone keyboard's keys (229) are its text input's, which the page lets be.
    window.addEventListener('keydown', (e) => {
      if (e.keyCode !== 229) window.grilliTest.prevented.push(e.defaultPrevented);
    });
    return scrolled;
  });
  if (!could) out.notOk(`${name}: no scrolling`, 'the test page could not be made to scroll');
}

// ---- the page's language ----
// The page's own words in a session's language: the document's language,
// the screen's label, the picture's words, the answers' on-screen keys and
// the language's control.
const kPageWords = {
  fi: {screen: 'Pelin näyttö', picture: 'Kuva: MyRonaldsin', yes: 'k', no: 'e', choice: 'suomi'},
  en: {screen: 'The game\'s screen', picture: 'Picture: the MyRonalds', yes: 'y', no: 'n',
       choice: 'English'},
};

async function checkPageLanguage(tab, out, name, language) {
  const want = kPageWords[language];
  // The page's start writes its words (an engine may give the page back
  // before its modules have run).
  try {
    await tab.waitFor(() => document.getElementById('language-choice').options.length > 0,
                      {timeoutMs: kFrameTimeoutMs});
  } catch (e) {
    return out.notOk(`${name}: the page in ${language}`, 'the page wrote none of its words');
  }
  const got = await tab.evaluate(() => {
    const choice = document.getElementById('language-choice');
    return {lang: document.documentElement.lang,
            screen: document.getElementById('screen').getAttribute('aria-label'),
            picture: document.getElementById('screen-text').dataset.picture,
            yes: document.getElementById('key-yes').dataset.key,
            no: document.getElementById('key-no').dataset.key,
            choice: choice.options[choice.selectedIndex] &&
                    choice.options[choice.selectedIndex].textContent,
            choices: [...choice.options].map((o) => o.value).join(' ')};
  });
  const faults = [];
  if (got.lang !== language) faults.push(`lang="${got.lang}"`);
  if (got.screen !== want.screen) faults.push(`the screen's label "${got.screen}"`);
  if (!(got.picture || '').startsWith(want.picture)) faults.push(`the picture's words "${got.picture}"`);
  if (got.yes !== want.yes || got.no !== want.no) faults.push(`the answers' keys ${got.yes}/${got.no}`);
  if (got.choice !== want.choice) faults.push(`the control shows "${got.choice}"`);
  const offered = got.choices.split(' ');
  if (offered[0] !== 'fi' || !offered.includes('en')) {
    faults.push(`the control offers "${got.choices}"`);
  }
  if (faults.length) {
    out.notOk(`${name}: the page in ${language}`, faults.join(', '));
  } else {
    out.ok(`${name}: the page's words are in ${language}`);
  }
}

// The language chosen with the page's control, as a player picks it once
// the game is up: the page opens again in it, with the language in its
// address.
async function chooseWithControl(tab, out, name, language) {
  await tab.waitFor(() => window.grilliTest.waiting === true, {timeoutMs: kFrameTimeoutMs});
  await tab.evaluate((code) => {
    const choice = document.getElementById('language-choice');
    choice.value = code;
    choice.dispatchEvent(new Event('change', {bubbles: true}));
  }, language);
  const end = Date.now() + kFrameTimeoutMs;
  for (;;) {
    const there = await tab.evaluate((code) =>
      new URL(location.href).searchParams.get('lang') === code &&
          document.readyState === 'complete' && document.documentElement.lang === code,
    language).catch(() => false);  // between the two pages
    if (there) return;
    if (Date.now() > end) return out.notOk(`${name}: chosen`, 'the page did not open again in it');
    await sleep(100);
  }
}

// The next visit, without a language in its address: the choice was kept.
async function checkRemembered(tab, out, origin, name, language) {
  await tab.goto(`${origin}/`);
  // Once the page's start has written its words (the page's own language
  // before that is Finnish).
  let lang;
  try {
    await tab.waitFor(() => document.getElementById('language-choice').options.length > 0,
                      {timeoutMs: kFrameTimeoutMs});
    lang = await tab.evaluate(() => document.documentElement.lang);
  } catch (e) {
    lang = '(the page did not start)';
  }
  if (lang === language) {
    out.ok(`${name}: the next visit is in ${language} too`);
  } else {
    out.notOk(`${name}: remembered`, `the next visit is in "${lang}"`);
  }
}

// ---- one session ----
// `site`: the engine's server of the site; `expectedDir`: what
// web_expected_frames made.
async function runSession(engine, site, session, expectedDir, out) {
  const origin = `http://127.0.0.1:${site.port}`;
  // A session of its own leaves nothing behind for the next; the offline
  // session runs where a browser keeps what a page installs (and where the
  // page can be installed).
  const tab = await engine.openTab({
    device: session.touch ? kPhone : null, keep: session.offline, origin, site,
    preload: {fn: preparePage, args: [session.name, session.clock, kTestVgaFrame,
                                      session.popupBlocked, session.downloadBlocked,
                                      session.noOffscreen]}});
  try {
    const query = new URLSearchParams();
    if (session.program !== 'launcher') query.set('program', session.program);
    if (session.language !== 'fi' && !session.choose) query.set('lang', session.language);
    const search = query.toString();
    await tab.goto(`${origin}/${search ? `?${search}` : ''}`);
    if (session.choose) await chooseWithControl(tab, out, session.name, session.language);
    await checkPageLanguage(tab, out, session.name, session.language);
    if (session.offline) {
      await checkInstallable(tab, out, session.name);
      await reloadOffline(tab, out, site, session.name);
    }
    await checkPainter(tab, out, session.name, !session.noOffscreen);
    // From the first frame on (the launcher's opening animation, before the
    // screen has any text), not only at the checkpoints.
    await checkAccessibility(tab, out, `${session.name}/opening`);
    await makeScrollable(tab, out, session.name);
    await runCheckpoints(tab, session, expectedDir, out, `${origin}/${query}`);
    const opened = await tab.openedPages();
    if (session.popupBlocked && opened.length) {
      out.notOk(`${session.name}: report`, 'a report page opened although the browser refused it');
    }
    if (!session.popupBlocked && tab.downloads().length) {
      out.notOk(`${session.name}: report`, 'the report was downloaded, not opened as a page');
    }
    if (session.downloadBlocked && tab.downloads().length) {
      out.notOk(`${session.name}: report`, 'a download started although links cannot download');
    }
    if (session.offline) await checkNewBuild(tab, out, site, session.name);
    const errors = await tab.errors();
    if (errors.length) {
      out.notOk(`${session.name}: console`, `errors in the browser console:\n${errors.join('\n')}`);
    } else {
      out.ok(`${session.name}: a browser console without errors`);
    }
    if (session.language !== 'fi') {
      await checkRemembered(tab, out, origin, session.name, session.language);
    }
  } finally {
    site.setOffline(false);
    await tab.close();
  }
}

async function runCheckpoints(tab, session, expectedDir, out, url) {
  let blinkChecked = false;  // once a session: it takes a second and a half
  let afterBlink = false;  // the checkpoint before showed a blinking screen
  for (const check of session.checkpoints) {
    const name = `${session.name}/${check.name}`;
    let openedAgain = false;
    for (const key of check.keys) {
      const pause = /^\+(\d+(?:\.\d+)?)s$/.exec(key);
      if (pause) {
        await sleep(Number(pause[1]) * 1000);
        continue;
      }
      if (key === 'reload' || key === 'reopen') {
        await openAgain(tab, out, name, key, url);
        openedAgain = true;
        continue;
      }
      if (key === 'second') {
        await secondPage(tab, out, name, url);
        continue;
      }
      if (key === 'newgame') {
        await startOver(tab, out, name, session.touch);
        continue;
      }
      await machineWaits(tab);
      const together = key.split(',');
      if (together.length > 1) {
        await pressTogether(tab, together);
      } else if (session.touch) {
        await tapKey(tab, key);
      } else {
        await tab.press(key);
      }
    }
    await checkScrolling(tab, out, name);
    const want = JSON.parse(fs.readFileSync(path.join(expectedDir, `${check.name}.json`), 'utf8'));
    // The tones first: the frame after them comes only when they have played.
    if (want.tones.length) await checkTones(tab, out, name, want.tones);
    const pixels = fs.readFileSync(path.join(expectedDir, `${check.name}.rgba`));
    const result = await canvasMatches(tab, pixels, want.width, want.height, kFrameTimeoutMs);
    if (result.ok) {
      out.ok(`${name}: the frame pixel for pixel (${want.width}x${want.height})`);
    } else if (result.noPicture) {
      out.notOk(name, kNoPicture);
    } else {
      const file = path.join(expectedDir, `${check.name}.${out.engine}.actual.png`);
      await saveCanvas(tab, file);
      out.notOk(name, `canvas ${result.size}, ${result.differing} pixels differ from the native ` +
                          `${want.width}x${want.height} frame (saved ${file}); it should show:\n` +
                          want.text);
    }
    // The blink of the screen before must not outlive it: the picture stays
    // right past a change of the blink.
    if (result.ok && afterBlink && want.looks === 1) {
      await sleep(kBlinkOutlivesMs);
      const still = await canvasMatches(tab, pixels, want.width, want.height, 0);
      if (still.ok) {
        out.ok(`${name}: the frame stays after the blinking screen before it`);
      } else if (still.noPicture) {
        out.notOk(name, kNoPicture);
      } else {
        out.notOk(name, `${still.differing} pixels changed ${kBlinkOutlivesMs} ms after the ` +
                            'frame came: the blink of the screen before went on');
      }
    }
    afterBlink = want.looks > 1;
    if (want.looks > 1 && !blinkChecked) {
      blinkChecked = true;
      await checkBlinkRunning(tab, out, name, want.looks);
    }
    if (openedAgain) await checkResumedSaid(tab, out, name);
    await checkScreenText(tab, out, name, want, session.touch);
    await checkAccessibility(tab, out, name);
    if (want.ended) {
      try {
        await tab.waitFor(() => window.grilliTest.exitStatus !== undefined,
                          {timeoutMs: kFrameTimeoutMs});
        out.ok(`${name}: the programs ended`);
      } catch (e) {
        out.notOk(name, 'the programs did not end');
      }
    }
    await checkStatusLine(tab, out, name, want.ended);
    await checkJournal(tab, out, name, want.ended, check.keys.includes('newgame'));
    if (want.printed && !session.popupBlocked) {
      await checkReport(out, name, () => tab.openedPages(), want.printed, 'a page of its own');
    } else if (want.printed && !session.downloadBlocked) {
      await checkReport(out, name, async () => tab.downloads(), want.printed, 'a downloaded file');
    }
  }
}

module.exports = {kNoPicture, pixelsOf, runSession};
