// The web page in headless Chromium: page_test.js SITE_DIR EXPECTED_DIR SCENARIOS
//
// Serves the site on a free port of 127.0.0.1, opens it once per session of
// the scenarios with the clock and the blink frozen, presses each
// checkpoint's keys and requires the canvas to show, pixel for pixel, the
// frame that web_expected_frames made natively for the same keys, and still
// after the blink of the screen before it would have changed it. It also
// requires the printed report as the native printer got it (a page of its
// own, or a downloaded file where popups are blocked), the siren's
// scheduled tones as the machine's tone list, back to back, keys that never
// scroll the page, the page's status line once the programs have ended (and
// only then), and a browser console free of errors. At every checkpoint the
// page's text for a screen reader must be the machine's screen (and copy
// to the clipboard when selected), what it announced must have been on the
// screen, and axe-core must find no violation;
// Chromium's installability check must find nothing. Touch sessions run on
// an emulated phone and press every key on the on-screen keys or the phone's
// own keyboard (IME input); an offline session plays from the page's offline
// copy with the network gone. The screen's painter must have the canvas in a
// worker, or on the page in a session whose browser cannot hand it to one.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [siteDir, expectedDir, scenariosFile] = process.argv.slice(2);
const kTestVgaFrame = 0;  // web_scenarios.h: blink and cursor on
const kFrameTimeoutMs = 30000;
const kSirenTimeoutMs = 90000;
// Longer than the cursor's and the characters' half periods at 70 frames a
// second (8 and 16 frames).
const kBlinkOutlivesMs = 300;

// ---- the scenarios (the format is described in scenarios.txt) ----
function parseScenarios(text) {
  const sessions = [];
  const named = new Map();
  const keys = (field) => (field ? field.split(/ +/) : []).flatMap((token) => {
    if (!token.startsWith('@')) return [token];
    if (!named.has(token.slice(1))) throw new Error(`scenarios: no keys line names ${token}`);
    return named.get(token.slice(1));
  });
  for (const line of text.split('\n')) {
    const trimmed = line.trim();
    if (!trimmed || trimmed.startsWith('#')) continue;
    const fields = line.split('|').map((f) => f.trim());
    const head = fields[0].split(/ +/);
    if (head[0] === 'session') {
      sessions.push({name: head[1], program: head[2], clock: Number(head[3]),
                     popupBlocked: head.includes('popup-blocked'),
                     downloadBlocked: head.includes('no-download'), touch: head.includes('touch'),
                     offline: head.includes('offline'),
                     noOffscreen: head.includes('no-offscreen'), checkpoints: []});
    } else if (head[0] === 'keys') {
      named.set(head[1], keys(fields[1]));
    } else if (head[0] === 'check') {
      sessions[sessions.length - 1].checkpoints.push(
          {name: head[1], keys: keys(fields[1]), text: fields[2]});
    }
  }
  return sessions;
}

// ---- results ----
let failures = 0;
function ok(name) { console.log(`ok - ${name}`); }
function notOk(name, why) {
  failures++;
  console.log(`not ok - ${name}: ${why}`);
}

// ---- the server ----
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
                                     '--directory', dir, '0'],
                         {stdio: ['ignore', 'pipe', 'pipe']});
    let seen = '';
    const onData = (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) resolve({server, port: Number(m[1])});
    };
    // The server goes with this script, however it ends.
    process.on('exit', () => server.kill());
    for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));
    server.stdout.on('data', onData);
    server.stderr.on('data', () => {});
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${seen}`)));
  });
}

// ---- keys ----
async function pressKey(page, client, token) {
  if (token.startsWith('Control+') && token.length > 'Control+'.length) {
    await page.keyboard.down('Control');
    await pressKey(page, client, token.slice('Control+'.length));
    await page.keyboard.up('Control');
    return;
  }
  const key = token === 'Space' ? ' ' : token;
  if ([...key].length === 1 && key.charCodeAt(0) > 0x7e) {
    // A letter outside the US layout, as a Finnish keyboard sends it.
    await client.send('Input.dispatchKeyEvent',
                      {type: 'keyDown', key, text: key, unmodifiedText: key});
    await client.send('Input.dispatchKeyEvent', {type: 'keyUp', key});
  } else {
    await page.keyboard.press(key);
  }
}

// A phone's own keyboard, as Android's sends it: no key names, only the
// text it inserts (a composition for a letter) and editing commands.
async function typeOnDeviceKeyboard(page, client, key) {
  const focused = await page.evaluate(() => document.activeElement === document.getElementById('typing'));
  if (!focused) await page.tap('#device-keys');
  const unidentified = {key: 'Unidentified', windowsVirtualKeyCode: 229};
  if (key === 'Backspace' || key === 'Enter') {
    const command = key === 'Enter' ? 'insertNewline' : 'deleteBackward';
    await client.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...unidentified,
                                                 commands: [command]});
    await client.send('Input.dispatchKeyEvent', {type: 'keyUp', ...unidentified});
  } else if (/^[0-9]$/.test(key)) {
    await client.send('Input.insertText', {text: key});
  } else {
    await client.send('Input.imeSetComposition', {text: key, selectionStart: 1, selectionEnd: 1});
    await client.send('Input.insertText', {text: key});
  }
}

// A tap on the on-screen key for a key name ("Control+Pause" is Break).
async function tapKey(page, client, token) {
  if (token.startsWith('ime:')) return typeOnDeviceKeyboard(page, client, token.slice(4));
  const selector = token === 'Control+Pause' ? '#break' : `#keys [data-key="${token}"]`;
  if (!(await page.$(selector))) throw new Error(`no on-screen key for ${token}`);
  await page.tap(selector);
}

// Keys that reach the page together, in one task, as keys typed while the
// machine is busy do: the machine finds them all at its next look.
async function pressTogether(page, names) {
  await page.evaluate((keys) => {
    const target = document.activeElement || document.body;
    for (const key of keys) {
      target.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
    }
  }, names);
}

async function machineWaits(page) {
  await page.waitForFunction(
      () => window.grilliTest.waiting === true || window.grilliTest.exitStatus !== undefined,
      {timeout: kFrameTimeoutMs, polling: 5});
}

// ---- the canvas ----
// The page's canvas may belong to a worker, which leaves the page no context
// of its own on it: the tests read what it shows through a copy.
function pixelsOf(canvas) {
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d');
  context.drawImage(canvas, 0, 0);
  return context.getImageData(0, 0, copy.width, copy.height).data;
}

// A page in the background (behind the report's own page) does not update
// what its worker's canvas shows until it is in front again: the canvas is
// read as the player sees it, in front. Polls the canvas in the page until
// it equals the expected pixels.
async function canvasMatches(page, expected, width, height, timeoutMs) {
  await page.bringToFront();
  return page.evaluate(async (b64, w, h, limitMs, pixelsOfSource) => {
    const want = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const canvas = document.getElementById('screen');
    const pixelsOf = new Function(`return ${pixelsOfSource}`)();
    const started = performance.now();
    let last = {size: '', differing: -1};
    for (;;) {
      if (canvas.width === w && canvas.height === h) {
        const got = pixelsOf(canvas);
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
async function checkBlinkRunning(page, name, looks) {
  await page.bringToFront();
  const seen = await page.evaluate(async (ms, frozen, pixelsOfSource) => {
    const canvas = document.getElementById('screen');
    const pixelsOf = new Function(`return ${pixelsOfSource}`)();
    const hashes = new Set();
    window.grilliTest.vgaFrame = undefined;
    const end = performance.now() + ms;
    while (performance.now() < end) {
      const d = pixelsOf(canvas);
      let h = 0;
      for (let i = 0; i < d.length; i += 4) {
        h = (Math.imul(h, 31) + d[i] + (d[i + 1] << 8) + (d[i + 2] << 16)) | 0;
      }
      hashes.add(h);
      await new Promise((r) => setTimeout(r, 15));
    }
    window.grilliTest.vgaFrame = frozen;
    return hashes.size;
  }, 1500, kTestVgaFrame, pixelsOf.toString());
  if (seen === looks) {
    ok(`${name}: with the clock running, the ${looks} looks of the blink and the cursor`);
  } else {
    notOk(name, `with the clock running the canvas showed ${seen} looks in 1.5 s, not the ` +
                    `${looks} that the blink and the cursor give this screen`);
  }
}

// Where the browser can hand a canvas to a worker, the screen's painter has
// the page's canvas (and the page has no context on it); elsewhere the page
// paints it itself.
async function checkPainter(page, name, inWorker) {
  const transferred = await page.evaluate(() => {
    try {
      document.getElementById('screen').getContext('2d');
      return false;
    } catch (e) {
      return true;
    }
  });
  if (transferred === inWorker) {
    ok(`${name}: the screen painted ${inWorker ? 'in a worker' : 'by the page'}`);
  } else {
    notOk(name, `the screen is painted ${transferred ? 'in a worker' : 'by the page'}, not ` +
                    `${inWorker ? 'in a worker' : 'by the page'}`);
  }
}

async function saveCanvas(page, file) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
}

// ---- checks of one checkpoint ----
async function checkTones(page, name, expected) {
  try {
    await page.waitForFunction((n) => (window.grilliTest.tones || []).length >= n,
                               {timeout: kSirenTimeoutMs, polling: 100}, expected.length);
  } catch (e) {
    const got = await page.evaluate(() => (window.grilliTest.tones || []).length);
    return notOk(`${name}: tones`, `${got} of ${expected.length} tones scheduled`);
  }
  const tones = await page.evaluate(() => window.grilliTest.tones);
  if (tones.length !== expected.length) {
    return notOk(`${name}: tones`, `${tones.length} tones, the machine played ${expected.length}`);
  }
  let gaps = 0;
  for (let i = 0; i < tones.length; i++) {
    const [hertz, seconds] = expected[i];
    if (tones[i].hertz !== hertz || Math.abs(tones[i].seconds - seconds) > 1e-9) {
      return notOk(`${name}: tones`, `tone ${i} is ${JSON.stringify(tones[i])}, ` +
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
    return notOk(`${name}: tones`, `${gaps} of ${tones.length} tones do not start where the one ` +
                                       'before them ends');
  }
  ok(`${name}: ${tones.length} tones as the machine's list, back to back (${gaps} gaps)`);
}

// The page's text for its reader: the machine's rows without their trailing
// blanks and without the empty rows at the end, or the page's words for the
// picture. It follows the screen once the program has waited a moment.
function rowsText(text) {
  const rows = text.split('\n').map((row) => row.replace(/ +$/, ''));
  while (rows.length && rows[rows.length - 1] === '') rows.pop();
  return rows.join('\n');
}

async function checkScreenText(page, name, want, touch) {
  const picture = want.width === 320;
  let got;
  try {
    await page.waitForFunction((expected, isPicture) => {
      const element = document.getElementById('screen-text');
      const shown = isPicture ? element.dataset.picture : expected;
      return shown && element.textContent === shown;
    }, {timeout: kFrameTimeoutMs, polling: 50}, rowsText(want.text), picture);
  } catch (e) {
    got = await page.evaluate(() => document.getElementById('screen-text').textContent);
    return notOk(`${name}: screen text`, `the page's text reads\n${got}\ninstead of\n` +
                                             (picture ? 'the words for the picture' : want.text));
  }
  // What was announced last was on the screen then (or is the picture's
  // words); the echo of typed keys since then is not announced.
  const told = await page.evaluate(() => ({
    news: document.getElementById('news').textContent,
    text: window.grilliTest.announcedOver || '',
    count: window.grilliTest.announcements || 0,
  }));
  const rows = new Set(told.text.split('\n'));
  const stray = told.news.split('\n').filter((line) => line && !rows.has(line) && line !== told.text);
  // The text can be selected and copied, box characters and all: with the
  // mouse dragged over the whole screen and Ctrl+C where there is a mouse,
  // by the selection's own means on a phone.
  let copied;
  await page.evaluate(() => navigator.clipboard.writeText(''));
  if (touch) {
    copied = await page.evaluate(async () => {
      const text = document.getElementById('screen-text');
      window.getSelection().selectAllChildren(text);
      const done = document.execCommand('copy');
      window.getSelection().removeAllRanges();
      return done && (await navigator.clipboard.readText()) === text.textContent;
    });
  } else {
    // From the first cell to the end of the last row of text.
    const box = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
    const text = await page.$eval('#screen-text', (e) => e.getBoundingClientRect().toJSON());
    await page.mouse.move(box.left + 1, box.top + 1);
    await page.mouse.down();
    await page.mouse.move(Math.min(box.right, text.right) - 1, Math.min(box.bottom, text.bottom) - 1,
                          {steps: 4});
    await page.mouse.up();
    // Without a selection Ctrl+C would be the game's key.
    if (!(await page.evaluate(() => window.getSelection().isCollapsed))) {
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
    }
    copied = await page.evaluate(async () => {
      const same = (await navigator.clipboard.readText()) ===
          document.getElementById('screen-text').textContent;
      window.getSelection().removeAllRanges();
      document.getElementById('screen').focus();
      // The copy's Ctrl+C went to the browser, as it should.
      window.grilliTest.prevented = [];
      return same;
    });
  }
  if (!copied) notOk(`${name}: copied`, 'the clipboard does not get the screen\'s text');
  if (!told.count) return notOk(`${name}: announced`, 'nothing has been announced');
  if (stray.length) return notOk(`${name}: announced`, `not on the screen: ${stray.join(' / ')}`);
  if (copied) ok(`${name}: the page's text is the screen${picture ? "'s picture" : ''}, and copies`);
}

async function checkAccessibility(page, name) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
  }
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, {resultTypes: ['violations']});
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
  });
  if (violations.length) {
    notOk(`${name}: axe-core`, violations.join('\n'));
  } else {
    ok(`${name}: axe-core finds no violation`);
  }
}

async function checkInstallable(page, client, name) {
  // The manifest and the worker load a moment after the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) {
    notOk(`${name}: installable`, installabilityErrors.map((e) => e.errorId).join(', '));
  } else {
    ok(`${name}: Chromium finds the page installable`);
  }
}

// Opens the page again with the network gone: every file must come from the
// offline copy that the first visit left.
async function reloadOffline(page, name) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  const missed = [];
  const onResponse = (r) => { if (!r.fromServiceWorker()) missed.push(r.url()); };
  const onFailed = (r) => missed.push(`${r.url()} (${r.failure().errorText})`);
  page.on('response', onResponse);
  page.on('requestfailed', onFailed);
  const response = await page.reload({waitUntil: 'load'});
  page.off('response', onResponse);
  page.off('requestfailed', onFailed);
  if (!response || !response.ok() || missed.length) {
    notOk(`${name}: offline`, `not from the offline copy: ${missed.join(', ') || 'the page'}`);
  } else {
    ok(`${name}: the page opened again offline from its copy`);
  }
}

// A new build of the site, on the next visit with the network, replaces the
// offline copy: a worker whose version differs takes over and drops the old
// cache.
async function checkNewBuild(page, name, siteDir) {
  const file = path.join(siteDir, 'service_worker.js');
  const worker = fs.readFileSync(file, 'utf8');
  const version = /'grillikoju-([0-9a-f]+)'/.exec(worker);
  if (!version) return notOk(`${name}: new build`, 'the worker names no versioned cache');
  const next = `grillikoju-${version[1]}0`;
  fs.writeFileSync(file, worker.replace(`grillikoju-${version[1]}`, next));
  try {
    await page.setOfflineMode(false);
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(async (want) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === want;
    }, {timeout: kFrameTimeoutMs, polling: 100}, next);
    ok(`${name}: a new build replaced the offline copy`);
  } catch (e) {
    const names = await page.evaluate(() => caches.keys());
    notOk(`${name}: new build`, `the caches are ${names.join(', ')}, not only ${next}`);
  }
}

// The status line under the canvas, shown once the programs have ended.
async function checkStatusLine(page, name, ended) {
  const line = await page.evaluate(() => {
    const status = document.getElementById('ended').getBoundingClientRect();
    const screen = document.getElementById('screen').getBoundingClientRect();
    return {shown: !document.getElementById('ended').hidden && status.height > 0,
            clear: status.top >= screen.bottom};
  });
  if (!ended) {
    if (line.shown) notOk(`${name}: status line`, 'the page says the game ended while it runs');
  } else if (!line.shown) {
    notOk(`${name}: status line`, 'the page does not say that the game has ended');
  } else if (!line.clear) {
    notOk(`${name}: status line`, 'the status line covers the screen');
  } else {
    ok(`${name}: the page says the game has ended, under the screen`);
  }
}

// Downloads of the session's pages into a directory of their own: each
// begun download is a promise of its file's name and text.
async function watchDownloads(browserCdp, context) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-downloads-'));
  await browserCdp.send('Browser.setDownloadBehavior', {
    behavior: 'allowAndName', browserContextId: context.id, downloadPath: dir,
    eventsEnabled: true});
  const downloads = [];
  const finished = new Map();
  const onBegin = (e) => {
    downloads.push(new Promise((resolve, reject) => finished.set(e.guid, (state) => {
      if (state !== 'completed') return reject(new Error(`the download was ${state}`));
      resolve({name: e.suggestedFilename,
               text: fs.readFileSync(path.join(dir, e.guid), 'utf8')});
    })));
  };
  const onProgress = (e) => {
    if (e.state !== 'inProgress' && finished.has(e.guid)) finished.get(e.guid)(e.state);
  };
  browserCdp.on('Browser.downloadWillBegin', onBegin);
  browserCdp.on('Browser.downloadProgress', onProgress);
  downloads.stop = () => {
    browserCdp.off('Browser.downloadWillBegin', onBegin);
    browserCdp.off('Browser.downloadProgress', onProgress);
    fs.rmSync(dir, {recursive: true, force: true});
  };
  return downloads;
}

// The report comes a moment after the frame that announces it: the last of
// `files` (promises), once there is one and it has settled.
async function lastFile(files, what) {
  const deadline = Date.now() + kFrameTimeoutMs;
  const late = () => new Promise((resolve, reject) => {
    setTimeout(() => reject(new Error(`nothing as ${what} within ${kFrameTimeoutMs} ms`)),
               Math.max(0, deadline - Date.now()));
  });
  while (!files.length) {
    if (Date.now() > deadline) await late();
    await new Promise((r) => setTimeout(r, 50));
  }
  return Promise.race([files[files.length - 1], late()]);
}

async function checkReport(name, files, want, how) {
  let report;
  try {
    report = await lastFile(files, how);
  } catch (e) {
    return notOk(`${name}: report`, String(e.message || e));
  }
  if (report.text !== want) {
    notOk(`${name}: report`, `the report reads\n${report.text}\ninstead of\n${want}`);
  } else if (report.name !== undefined && !report.name.endsWith('.txt')) {
    notOk(`${name}: report`, `the report downloads as ${report.name}, not as a text file`);
  } else {
    ok(`${name}: the printed report as ${how}`);
  }
}

async function checkScrolling(page, name) {
  const state = await page.evaluate(() => ({y: window.scrollY, prevented: window.grilliTest.prevented}));
  if (state.y !== 0) notOk(`${name}: no scrolling`, `the page scrolled to ${state.y}`);
  if (state.prevented.some((p) => !p)) {
    notOk(`${name}: no scrolling`, 'a key went on to the browser');
  }
  await page.evaluate(() => { window.grilliTest.prevented = []; });
}

// ---- one session ----
async function runSession(browser, browserCdp, port, session, servedDir) {
  // A session of its own leaves nothing behind for the next; the offline
  // session runs where a browser keeps what a page installs (and where the
  // page can be installed).
  const context = session.offline ? browser.defaultBrowserContext()
                                  : await browser.createBrowserContext();
  await context.overridePermissions(`http://127.0.0.1:${port}`,
                                    ['clipboard-read', 'clipboard-sanitized-write']);
  const downloads = await watchDownloads(browserCdp, context);
  const page = await context.newPage();
  if (session.touch) {
    // Pixel 5: a phone held upright, touch and no hardware keyboard.
    await page.emulate({viewport: {width: 393, height: 851, deviceScaleFactor: 2.75,
                                   isMobile: true, hasTouch: true},
                        userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 5) AppleWebKit/537.36 ' +
                                   '(KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36'});
  }
  const client = await page.createCDPSession();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  const reports = [];
  const onTarget = (target) => {
    if (target.type() !== 'page') return;
    reports.push((async () => {
      const popup = await target.page();
      await popup.waitForFunction(() => document.readyState === 'complete');
      return {text: await popup.evaluate(() => fetch(location.href).then((r) => r.text()))};
    })());
  };
  context.on('targetcreated', onTarget);

  await page.evaluateOnNewDocument((clock, frame, popupBlocked, downloadBlocked, noOffscreen) => {
    window.grilliTest = {clockSeconds: clock, vgaFrame: frame, prevented: []};
    // A popup blocker answers window.open with null.
    if (popupBlocked) window.open = () => null;
    // A browser whose links cannot download.
    if (downloadBlocked) delete HTMLAnchorElement.prototype.download;
    // A browser that cannot hand a canvas to a worker.
    if (noOffscreen) delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  }, session.clock, kTestVgaFrame, session.popupBlocked, session.downloadBlocked,
  session.noOffscreen);
  const query = session.program === 'launcher' ? '' : `?program=${session.program}`;
  await page.goto(`http://127.0.0.1:${port}/${query}`, {waitUntil: 'load'});
  if (session.offline) {
    await checkInstallable(page, client, session.name);
    await reloadOffline(page, session.name);
  }
  await checkPainter(page, session.name, !session.noOffscreen);
  // Make the page able to scroll, so that a key that is not stopped would.
  await page.evaluate(() => {
    for (const element of [document.documentElement, document.body]) {
      element.style.overflow = 'auto';
      element.style.height = 'auto';
      element.style.display = 'block';
    }
    const tall = document.createElement('div');
    tall.style.height = '4000px';
    document.body.appendChild(tall);
    window.scrollTo(0, 10);
    window.grilliTest.couldScroll = window.scrollY === 10;
    window.scrollTo(0, 0);
    // A phone keyboard's keys (229) are its text input's, which the page lets be.
    window.addEventListener('keydown', (e) => {
      if (e.keyCode !== 229) window.grilliTest.prevented.push(e.defaultPrevented);
    });
  });
  if (!(await page.evaluate(() => window.grilliTest.couldScroll))) {
    notOk(`${session.name}: no scrolling`, 'the test page could not be made to scroll');
  }

  let blinkChecked = false;  // once a session: it takes a second and a half
  let afterBlink = false;  // the checkpoint before showed a blinking screen
  for (const check of session.checkpoints) {
    const name = `${session.name}/${check.name}`;
    for (const key of check.keys) {
      const pause = /^\+(\d+(?:\.\d+)?)s$/.exec(key);
      if (pause) {
        await new Promise((r) => setTimeout(r, Number(pause[1]) * 1000));
        continue;
      }
      await machineWaits(page);
      const together = key.split(',');
      if (together.length > 1) {
        await pressTogether(page, together);
      } else if (session.touch) {
        await tapKey(page, client, key);
      } else {
        await pressKey(page, client, key);
      }
    }
    await checkScrolling(page, name);
    const want = JSON.parse(fs.readFileSync(path.join(expectedDir, `${check.name}.json`), 'utf8'));
    // The tones first: the frame after them comes only when they have played.
    if (want.tones.length) await checkTones(page, name, want.tones);
    const pixels = fs.readFileSync(path.join(expectedDir, `${check.name}.rgba`));
    const result = await canvasMatches(page, pixels, want.width, want.height, kFrameTimeoutMs);
    if (result.ok) {
      ok(`${name}: the frame pixel for pixel (${want.width}x${want.height})`);
    } else {
      const file = path.join(expectedDir, `${check.name}.actual.png`);
      await saveCanvas(page, file);
      notOk(name, `canvas ${result.size}, ${result.differing} pixels differ from the native ` +
                      `${want.width}x${want.height} frame (saved ${file}); it should show:\n${want.text}`);
    }
    // The blink of the screen before must not outlive it: the picture stays
    // right past a change of the blink.
    if (result.ok && afterBlink && want.looks === 1) {
      await new Promise((r) => setTimeout(r, kBlinkOutlivesMs));
      const still = await canvasMatches(page, pixels, want.width, want.height, 0);
      if (still.ok) {
        ok(`${name}: the frame stays after the blinking screen before it`);
      } else {
        notOk(name, `${still.differing} pixels changed ${kBlinkOutlivesMs} ms after the frame ` +
                        'came: the blink of the screen before went on');
      }
    }
    afterBlink = want.looks > 1;
    if (want.looks > 1 && !blinkChecked) {
      blinkChecked = true;
      await checkBlinkRunning(page, name, want.looks);
    }
    await checkScreenText(page, name, want, session.touch);
    await checkAccessibility(page, name);
    if (want.ended) {
      try {
        await page.waitForFunction(() => window.grilliTest.exitStatus !== undefined,
                                   {timeout: kFrameTimeoutMs});
        ok(`${name}: the programs ended`);
      } catch (e) {
        notOk(name, 'the programs did not end');
      }
    }
    await checkStatusLine(page, name, want.ended);
    if (want.printed && !session.popupBlocked) {
      await checkReport(name, reports, want.printed, 'a page of its own');
    } else if (want.printed && !session.downloadBlocked) {
      await checkReport(name, downloads, want.printed, 'a downloaded file');
    }
  }
  if (session.popupBlocked && reports.length) {
    notOk(`${session.name}: report`, 'a report page opened although the browser refused it');
  }
  if (!session.popupBlocked && downloads.length) {
    notOk(`${session.name}: report`, 'the report was downloaded, not opened as a page');
  }
  if (session.downloadBlocked && downloads.length) {
    notOk(`${session.name}: report`, 'a download started although links cannot download');
  }
  downloads.stop();
  if (session.offline) await checkNewBuild(page, session.name, servedDir);
  if (errors.length) {
    notOk(`${session.name}: console`, `errors in the browser console:\n${errors.join('\n')}`);
  } else {
    ok(`${session.name}: a browser console without errors`);
  }
  if (session.offline) {
    context.off('targetcreated', onTarget);
    await page.close();
  } else {
    await context.close();
  }
}

async function main() {
  const sessions = parseScenarios(fs.readFileSync(scenariosFile, 'utf8'));
  // A copy of the site, which the offline session rebuilds (a new worker).
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-site-'));
  fs.cpSync(siteDir, served, {recursive: true});
  const {server, port} = await serve(served);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser = null;
  try {
    browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                      ignoreDefaultArgs: ['--headless'], args});
    const browserCdp = await browser.target().createCDPSession();
    for (const session of sessions) await runSession(browser, browserCdp, port, session, served);
  } catch (e) {
    notOk('page test', e.stack || String(e));
  } finally {
    if (browser) await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
    fs.rmSync(served, {recursive: true, force: true});
  }
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
}

main();
