// The page's checks beyond the scenarios, each on a page of its own with the
// clock and the blink frozen: what a player can do to the page that no
// session's keys do. Those that insert text and compose as a phone's
// keyboard does, or make the quota small, need Chromium's DevTools protocol;
// the other engines list them as skipped.
'use strict';

const kTestVgaFrame = 0;  // web_scenarios.h: blink and cursor on
const kFrameTimeoutMs = 30000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Before the page's own scripts: the test's settings, and a count of the
// sounds the page makes.
function preparePage(frame) {
  window.grilliTest = {clockSeconds: 43200, vgaFrame: frame};
  // No session's unfinished game to resume, where the browser keeps the
  // site's storage from page to page.
  try {
    for (const key of Object.keys(localStorage)) {
      if (key.startsWith('ossin-grillikoju/')) localStorage.removeItem(key);
    }
  } catch (e) {
    // A document without storage (about:blank).
  }
  window.sounds = 0;
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function(...args) {
    window.sounds++;
    return create.apply(this, args);
  };
}

async function machineWaits(tab) {
  await tab.waitFor(() => window.grilliTest.waiting === true,
                    {timeoutMs: kFrameTimeoutMs, pollMs: 5});
}

// The row of the screen's text that holds `marker` (the line being typed).
async function rowWith(tab, marker) {
  return tab.evaluate((m) => (window.grilliTest.screenText || '').split('\n')
      .find((row) => row.includes(m)) || '', marker);
}

// `before` runs on the tab before the page opens.
async function withPage(engine, site, {program, before}, out, name, check) {
  const origin = `http://127.0.0.1:${site.port}`;
  const tab = await engine.openTab({origin, site,
                                    preload: {fn: preparePage, args: [kTestVgaFrame]}});
  try {
    if (before) await before(tab, origin);
    await tab.goto(`${origin}/?program=${program}`);
    await machineWaits(tab);
    await check(tab);
    const errors = await tab.errors();
    if (errors.length) out.notOk(name, `errors in the browser console:\n${errors.join('\n')}`);
  } finally {
    await tab.close();
  }
}

// 1 MB of text inserted at once (a paste into the phone keyboard's input)
// while a line is typed: the page keeps no more of it than the machine's
// type-ahead buffer, so neither the page's main thread nor the machine's
// memory pays for the rest, and the keys past the line's end ring the bell
// once while it sounds, not once each.
const kBigInsertionBytes = 1 << 20;
const kBigInsertionLongestTaskMs = 2000;
const kBigInsertionHeapGrowth = 4 << 20;
const kBigInsertionBells = 2;
async function checkBigInsertion(tab, out) {
  const name = 'big_insertion';
  await tab.press('1');
  await machineWaits(tab);
  const heapBefore = await tab.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
    }).observe({type: 'longtask'});
    document.getElementById('typing').focus();
    window.sounds = 0;
    return window.grilliTest.heapBytes();
  });
  const started = Date.now();
  await tab.cdp.send('Input.insertText', {text: '9'.repeat(kBigInsertionBytes)});
  await machineWaits(tab);
  const wallMs = Date.now() - started;
  // A long task is reported a moment after it ends.
  await sleep(200);
  const after = await tab.evaluate(() => ({heap: window.grilliTest.heapBytes(),
                                           longest: Math.max(0, ...window.longTasks),
                                           sounds: window.sounds}));
  // The browser reports the tasks of 50 ms and longer.
  const longest = after.longest ? `${after.longest.toFixed(0)} ms` : 'under 50 ms';
  const figures = `longest main-thread task ${longest}, back to waiting after ${wallMs} ms, ` +
                  `machine memory ${(heapBefore / 1048576).toFixed(1)} -> ` +
                  `${(after.heap / 1048576).toFixed(1)} MB, ${after.sounds} bell sounds`;
  if (after.longest > kBigInsertionLongestTaskMs ||
      after.heap - heapBefore > kBigInsertionHeapGrowth || after.sounds > kBigInsertionBells) {
    out.notOk(name, `1 MB inserted at once: ${figures}`);
  } else {
    out.ok(`${name}: 1 MB inserted at once: ${figures}`);
  }
  // The machine took what its buffer holds: the line holds nines.
  const typed = await rowWith(tab, '??');
  if (!/\?\? 9{20}/.test(typed)) out.notOk(name, `the line reads "${typed}", not nines`);
}

// A phone keyboard's compositions at a line input, after "12" typed on it:
// what a composition takes back is only what it typed itself.
const kCompositions = [
  // A dead key's accent, then the letter it makes.
  {name: 'dead_key', steps: ['¨'], commit: 'ä', line: '12ä'},
  // Letters that the PC has not: nothing is typed, and nothing is erased.
  {name: 'kanji', steps: ['k', 'か'], commit: '漢', line: '12'},
  // A change of an earlier character of the composition.
  {name: 'changed_letter', steps: ['a', 'ab'], commit: 'xb', line: '12xb'},
];
async function checkCompositions(tab, out) {
  await tab.press('1');
  await machineWaits(tab);
  await tab.evaluate(() => document.getElementById('typing').focus());
  for (const c of kCompositions) {
    const name = `composition/${c.name}`;
    await tab.cdp.send('Input.insertText', {text: '12'});
    for (const text of c.steps) {
      const end = [...text].length;
      await tab.cdp.send('Input.imeSetComposition', {text, selectionStart: end, selectionEnd: end});
    }
    await tab.cdp.send('Input.insertText', {text: c.commit});
    await machineWaits(tab);
    const want = `?? ${c.line}`;
    try {
      await tab.waitFor((w) => (window.grilliTest.screenText || '').split('\n')
          .some((row) => row.endsWith(w)), {timeoutMs: kFrameTimeoutMs}, want);
      out.ok(`${name}: the line reads "${want}"`);
    } catch (e) {
      out.notOk(name, `the line reads "${await rowWith(tab, '??')}", not "... ${want}"`);
    }
    // An empty line for the next.
    for (let i = 0; i < 6; i++) await tab.press('Backspace');
  }
}

// The keys that the browser keeps for itself pass the page by, untouched
// and not the machine's; the machine sleeps at an idle menu until a key; the
// screen's text lies over the canvas row over row and column over column; a
// click on that text leaves Ctrl+C the game's.
const kBrowserKeys = [{key: 'F11'}, {key: 'F12'}, {key: 'r', ctrlKey: true},
                      {key: 'R', ctrlKey: true, shiftKey: true}, {key: 'a', metaKey: true}];
const kIdleSleepsIn2s = 4;
async function checkPageKeys(tab, out) {
  const name = 'page_keys';
  // The idle menu: a second for the page to count it idle, then two more.
  await sleep(1500);
  const sleeps = await tab.evaluate(() => window.grilliTest.sleeps);
  await sleep(2000);
  const slept = (await tab.evaluate(() => window.grilliTest.sleeps)) - sleeps;
  if (slept > kIdleSleepsIn2s) {
    out.notOk(name, `the machine woke ${slept} times in 2 s at a menu that waits for a key`);
  } else {
    out.ok(`${name}: the machine woke ${slept} times in 2 s at the idle menu`);
  }

  const passed = await tab.evaluate((keys) => keys.filter((init) => {
    const e = new KeyboardEvent('keydown', {...init, bubbles: true, cancelable: true});
    document.getElementById('screen').dispatchEvent(e);
    return !e.defaultPrevented;
  }).length, kBrowserKeys);
  const woke = (await tab.evaluate(() => window.grilliTest.sleeps)) - sleeps - slept;
  if (passed !== kBrowserKeys.length || woke !== 0) {
    out.notOk(name, `of the browser's keys ${kBrowserKeys.length - passed} were stopped, and the ` +
                    `machine woke ${woke} times for them`);
  } else {
    out.ok(`${name}: the browser's keys (F11, F12, Ctrl+R, Ctrl+Shift+R, Meta) stay the browser's`);
  }

  // The last row of text, and its last character, over their cell.
  const placed = await tab.evaluate(() => {
    const element = document.getElementById('screen-text');
    const rows = element.textContent.split('\n');
    const row = rows.length - 1;
    const col = rows[row].length - 1;
    let at = 0;
    for (let r = 0; r < row; r++) at += rows[r].length + 1;
    const range = document.createRange();
    range.setStart(element.firstChild, at + col);
    range.setEnd(element.firstChild, at + col + 1);
    const glyph = range.getBoundingClientRect();
    const screen = document.getElementById('screen').getBoundingClientRect();
    const y = (glyph.top + glyph.bottom) / 2 - screen.top;
    const x = (glyph.left + glyph.right) / 2 - screen.left;
    return {row: row + 1, col: col + 1, cellRow: Math.floor(y / (screen.height / 25)) + 1,
            cellCol: Math.floor(x / (screen.width / 80)) + 1};
  });
  if (placed.cellRow !== placed.row || placed.cellCol !== placed.col) {
    out.notOk(name, `the text's row ${placed.row}, column ${placed.col} lies over the screen's ` +
                    `row ${placed.cellRow}, column ${placed.cellCol}`);
  } else {
    out.ok(`${name}: the text lies over its cells (row ${placed.row}, column ${placed.col})`);
  }

  await tab.press('1');
  await machineWaits(tab);
  const text = await tab.evaluate(
      () => document.getElementById('screen-text').getBoundingClientRect().toJSON());
  // A click: the mouse down and up again in one place.
  const spot = {x: text.left + 4, y: text.top + 4};
  await tab.drag(spot, spot, 1);
  await tab.press('Control+c');
  try {
    await tab.waitFor(() => (window.grilliTest.screenText || '').includes('*Break*'),
                      {timeoutMs: kFrameTimeoutMs});
    out.ok(`${name}: after a click on the screen's text Ctrl+C in a line is the Break`);
  } catch (e) {
    out.notOk(name, 'after a click on the screen\'s text Ctrl+C did not reach the game');
  }
}

// A first visit on a device without room for the offline copy: the page
// says that it cannot be kept, and plays on.
const kNoRoomQuota = 100000;
async function noRoomQuota(tab, origin) {
  await tab.cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: kNoRoomQuota});
}
async function checkNoRoomFirst(tab, out) {
  const name = 'no_room_first';
  try {
    await tab.waitFor(() => !document.getElementById('notice').hidden &&
                                !document.getElementById('no-room-first').hidden,
                      {timeoutMs: kFrameTimeoutMs});
    out.ok(`${name}: the page says that there is no room for its offline copy`);
  } catch (e) {
    out.notOk(name, 'the page does not say that there is no room for its offline copy');
  }
  const kept = await tab.evaluate(() => caches.keys());
  if (kept.length) out.notOk(name, `with no room the caches are ${kept.join(', ')}`);
}

// `devTools`: why the check needs Chromium's DevTools protocol, if it does.
const kInsertsText = 'it inserts text and composes through Chromium\'s DevTools protocol';
const kChecks = [
  {name: 'big_insertion', program: 'keski.PEL', run: checkBigInsertion, devTools: kInsertsText},
  {name: 'composition', program: 'keski.PEL', run: checkCompositions, devTools: kInsertsText},
  {name: 'page_keys', program: 'helppo.PEL', run: checkPageKeys},
  {name: 'no_room_first', program: 'keski.PEL', before: noRoomQuota, run: checkNoRoomFirst,
   devTools: 'it makes the quota small through Chromium\'s DevTools protocol'},
];

async function runPageChecks(engine, site, out) {
  for (const check of kChecks) {
    if (check.devTools && engine.name !== 'chromium') {
      out.skip(check.name, check.devTools);
      continue;
    }
    try {
      await withPage(engine, site, check, out, check.name, (tab) => check.run(tab, out));
    } catch (e) {
      out.notOk(check.name, e.stack || String(e));
    }
    out.flush();
  }
}

module.exports = {runPageChecks};
