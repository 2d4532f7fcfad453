// The web page in headless Chromium: page_test.js SITE_DIR EXPECTED_DIR SCENARIOS
//
// Serves the site on a free port of 127.0.0.1, opens it once per session of
// the scenarios with the clock and the blink frozen, presses each
// checkpoint's keys and requires the canvas to show, pixel for pixel, the
// frame that web_expected_frames made natively for the same keys. It also
// requires the printed report as the native printer got it (a page of its
// own, or a downloaded file where popups are blocked), the siren's
// scheduled tones as the machine's tone list, back to back, keys that never
// scroll the page, the page's status line once the programs have ended (and
// only then), and a browser console free of errors.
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
                     downloadBlocked: head.includes('no-download'), checkpoints: []});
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

async function machineWaits(page) {
  await page.waitForFunction(
      () => window.grilliTest.waiting === true || window.grilliTest.exitStatus !== undefined,
      {timeout: kFrameTimeoutMs, polling: 5});
}

// ---- the canvas ----
// Polls the canvas in the page until it equals the expected pixels.
async function canvasMatches(page, expected, width, height, timeoutMs) {
  return page.evaluate(async (b64, w, h, limitMs) => {
    const want = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const started = performance.now();
    let last = {size: '', differing: -1};
    for (;;) {
      if (canvas.width === w && canvas.height === h) {
        const got = context.getImageData(0, 0, w, h).data;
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
  }, expected.toString('base64'), width, height, timeoutMs);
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
async function runSession(browser, browserCdp, port, session) {
  const context = await browser.createBrowserContext();
  const downloads = await watchDownloads(browserCdp, context);
  const page = await context.newPage();
  const client = await page.createCDPSession();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  const reports = [];
  context.on('targetcreated', (target) => {
    if (target.type() !== 'page') return;
    reports.push((async () => {
      const popup = await target.page();
      await popup.waitForFunction(() => document.readyState === 'complete');
      return {text: await popup.evaluate(() => fetch(location.href).then((r) => r.text()))};
    })());
  });

  await page.evaluateOnNewDocument((clock, frame, popupBlocked, downloadBlocked) => {
    window.grilliTest = {clockSeconds: clock, vgaFrame: frame, prevented: []};
    // A popup blocker answers window.open with null.
    if (popupBlocked) window.open = () => null;
    // A browser whose links cannot download.
    if (downloadBlocked) delete HTMLAnchorElement.prototype.download;
  }, session.clock, kTestVgaFrame, session.popupBlocked, session.downloadBlocked);
  const query = session.program === 'launcher' ? '' : `?program=${session.program}`;
  await page.goto(`http://127.0.0.1:${port}/${query}`, {waitUntil: 'load'});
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
    window.addEventListener('keydown', (e) => window.grilliTest.prevented.push(e.defaultPrevented));
  });
  if (!(await page.evaluate(() => window.grilliTest.couldScroll))) {
    notOk(`${session.name}: no scrolling`, 'the test page could not be made to scroll');
  }

  for (const check of session.checkpoints) {
    const name = `${session.name}/${check.name}`;
    for (const key of check.keys) {
      const pause = /^\+(\d+(?:\.\d+)?)s$/.exec(key);
      if (pause) {
        await new Promise((r) => setTimeout(r, Number(pause[1]) * 1000));
        continue;
      }
      await machineWaits(page);
      await pressKey(page, client, key);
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
  if (errors.length) {
    notOk(`${session.name}: console`, `errors in the browser console:\n${errors.join('\n')}`);
  } else {
    ok(`${session.name}: a browser console without errors`);
  }
  await context.close();
}

async function main() {
  const sessions = parseScenarios(fs.readFileSync(scenariosFile, 'utf8'));
  const {server, port} = await serve(siteDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser = null;
  try {
    browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                      ignoreDefaultArgs: ['--headless'], args});
    const browserCdp = await browser.target().createCDPSession();
    for (const session of sessions) await runSession(browser, browserCdp, port, session);
  } catch (e) {
    notOk('page test', e.stack || String(e));
  } finally {
    if (browser) await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
}

main();
