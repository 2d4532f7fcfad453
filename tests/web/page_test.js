// The web page in every engine a player may have: page_test.js SITE_DIR
// EXPECTED_DIR SCENARIOS
//
// Chromium, Firefox and WebKitGTK (engines/) each play every session of the
// scenarios, side by side, against a server of the site of their own that
// sends each file's precompressed copy as a static host does. A session
// opens the page with the clock and the blink frozen, presses each
// checkpoint's keys and requires the canvas to show, pixel for pixel, the
// frame that web_expected_frames made natively for the same keys, and still
// after the blink of the screen before it would have changed it; the
// expected frames and texts are the same for every engine. It also requires
// the printed report as the native printer got it (a page of its own, or a
// downloaded file where popups are blocked), the siren's scheduled tones as
// the machine's tone list, back to back, keys that never scroll the page,
// the page's status line once the programs have ended (and only then), and
// a browser console free of errors. A session in English (opened with
// ?lang=en, or choosing it with the page's control) requires the page's own
// words in English and its next visit in English too. At every checkpoint the page's text for
// a screen reader must be the machine's screen (and copy to the clipboard
// when selected), what it announced must have been on the screen, and
// axe-core must find no violation; Chromium's installability check must find
// nothing. Touch sessions run on an emulated phone and press every key on the
// on-screen keys or the phone's own keyboard (IME input); an offline session
// plays from the page's offline copy with the network gone. The screen's
// painter must have the canvas in a worker, or on the page in a session
// whose browser cannot hand it to one. Then the page's own checks
// (page_checks.js) try what no session's keys do: a huge insertion, a
// phone keyboard's compositions, the browser's own keys, a click on the
// screen's text, an idle menu left for seconds, a first visit without
// room for the offline copy.
//
// A session that an engine's driver cannot play is listed as skipped, with
// the reason. GRILLI_WEB_ENGINES=chromium,firefox (any of chromium, firefox,
// webkit) runs only those, for a quicker look by hand; the test says so.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {startChromium} = require('./engines/chromium');
const {startFirefox} = require('./engines/firefox');
const {startWebKit} = require('./engines/webkit');
const {checkScreenLayout} = require('./screen_layout');
const {runPageChecks} = require('./page_checks');
const {runSession} = require('./session');
const {startSiteServer} = require('./site_server');

const [siteDir, expectedDir, scenariosFile] = process.argv.slice(2);
const kEngines = {chromium: startChromium, firefox: startFirefox, webkit: startWebKit};
// Under the test's TIMEOUT in CMakeLists.txt.
const kTestLimitMs = Number(process.env.GRILLI_WEB_TEST_LIMIT_S || 570) * 1000;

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
      const option = (prefix) => (head.find((w) => w.startsWith(prefix)) || '').slice(prefix.length);
      sessions.push({name: head[1], program: head[2], clock: Number(head[3]),
                     language: option('lang=') || option('choose=') || 'fi',
                     choose: !!option('choose='),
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

// ---- results, each line named by its engine ----
let failures = 0;
// Each engine's reporter, for a test that runs out of time.
const reporters = [];
// A session's lines are kept until it is over, so that a session whose
// browser crashed under it can be played again (see runEngine).
function reporter(engine) {
  const lines = [];
  let failed = 0;
  const out = {
    engine,
    playing: null,  // the session being played, and since when
    ok: (name) => lines.push(`ok - ${engine} ${name}`),
    notOk: (name, why) => {
      failed++;
      lines.push(`not ok - ${engine} ${name}: ${why}`);
    },
    skip: (name, why) => lines.push(`skip - ${engine} ${name}: ${why}`),
    // What a session has found so far, when the test cannot wait for its end.
    unfinished() {
      if (!out.playing) return;
      out.flush();
      const seconds = Math.round((Date.now() - out.playing.since) / 1000);
      console.log(`not ok - ${engine} ${out.playing.name}: still playing after ${seconds} s ` +
                  'when the test ran out of time');
    },
    flush() {
      for (const line of lines.splice(0)) console.log(line);
      failures += failed;
      failed = 0;
    },
    // The lines of a play that does not count, as comments.
    setAside() {
      for (const line of lines.splice(0)) console.log(`# ${line.replace(/\n/g, '\n# ')}`);
      failed = 0;
    },
  };
  reporters.push(out);
  return out;
}

// The files that make the page, which the browser must have been sent
// compressed.
const kCompressedFiles = ['grilli.js', 'grilli.wasm', 'page_start.js'];

function checkCompression(site, out) {
  const sent = site.encodingsSent();
  const plain = kCompressedFiles.filter((name) => !sent.has(name) ||
                                                  [...sent.get(name)].includes('identity'));
  if (plain.length) {
    out.notOk('compression', `sent without compression: ${plain.join(', ')}`);
  } else {
    const how = kCompressedFiles.map((name) => `${name} as ${[...sent.get(name)].join('/')}`);
    out.ok(`the precompressed copies, decoded: ${how.join(', ')}`);
  }
}

// A play of a session reports through a view of the engine's reporter
// that is closed once the play is left, so that a play left running under
// a crashed browser writes nothing into the sessions after it.
function playReporter(out) {
  let live = true;
  const when = (f) => (...args) => {
    if (live) f(...args);
  };
  return {engine: out.engine, ok: when(out.ok), notOk: when(out.notOk), skip: when(out.skip),
          leave() { live = false; }};
}

// A browser that crashed under a session can leave it waiting for ever (a
// WebDriver call waits for a page that is gone): once the engine has seen
// a crash, the play has this long to end by itself, and is then left and
// played again. Without a crash a play takes the time it takes.
const kAfterCrashMs = 20000;
async function playSession(engine, site, session, out, crashes) {
  const view = playReporter(out);
  const playing = runSession(engine, site, session, expectedDir, view)
                      .catch((e) => view.notOk(session.name, e.stack || String(e)));
  let timer;
  const crashed = new Promise((resolve) => {
    let seenAt = 0;
    timer = setInterval(() => {
      if (engine.crashes() === crashes) return;
      seenAt = seenAt || Date.now();
      if (Date.now() - seenAt >= kAfterCrashMs) resolve();
    }, 1000);
  });
  try {
    const left = await Promise.race([playing.then(() => false), crashed.then(() => true)]);
    if (left) view.notOk(session.name, `the browser crashed under it, and it did not end`);
  } finally {
    clearInterval(timer);
    view.leave();
  }
}

// One engine plays every session in turn, with a copy of the site of its
// own (the offline session rebuilds its worker).
async function runEngine(name, sessions) {
  const out = reporter(name);
  const served = fs.mkdtempSync(path.join(os.tmpdir(), `grilli-site-${name}-`));
  fs.cpSync(siteDir, served, {recursive: true});
  const site = await startSiteServer(served);
  let engine = null;
  try {
    engine = await kEngines[name]();
    console.log(`# ${name}: ${engine.version}`);
    for (const session of sessions) {
      const why = engine.cannotDrive(session);
      if (why) {
        out.skip(session.name, why);
        out.flush();
        continue;
      }
      // The browser's own process may crash under a session (WebKitGTK's
      // worker threads do, now and then): that play does not count, and the
      // session is played once more. A second crash counts.
      out.playing = {name: session.name, since: Date.now()};
      for (let play = 1; ; play++) {
        const crashes = engine.crashes();
        await playSession(engine, site, session, out, crashes);
        if (engine.crashes() === crashes || play === 2) break;
        out.setAside();
        console.log(`# ${name}: the browser crashed in ${session.name}, which is played again:\n` +
                    `# ${engine.crashReport().replace(/\n/g, '\n# ')}`);
      }
      const seconds = (Date.now() - out.playing.since) / 1000;
      out.playing = null;
      out.flush();
      console.log(`# ${name} ${session.name}: ${seconds.toFixed(1)} s`);
    }
    out.playing = {name: 'the screen\'s layout and the page\'s own checks', since: Date.now()};
    await checkScreenLayout(engine, site, out, expectedDir);
    await runPageChecks(engine, site, out);
    out.playing = null;
    checkCompression(site, out);
  } catch (e) {
    out.notOk('the browser', e.stack || String(e));
  } finally {
    if (engine) await engine.close().catch((e) => out.notOk('closing', String(e)));
    out.flush();
    await site.close();
    fs.rmSync(served, {recursive: true, force: true});
  }
}

async function main() {
  const sessions = parseScenarios(fs.readFileSync(scenariosFile, 'utf8'));
  const chosen = process.env.GRILLI_WEB_ENGINES;
  const names = chosen ? chosen.split(',') : Object.keys(kEngines);
  const unknown = names.filter((name) => !kEngines[name]);
  if (unknown.length) {
    console.log(`not ok - GRILLI_WEB_ENGINES names no engine ${unknown.join(', ')}`);
    process.exit(1);
  }
  if (chosen) console.log(`# only ${names.join(', ')} (GRILLI_WEB_ENGINES)`);
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));
  // Ahead of ctest's own limit, a session that still plays is named with
  // what it has found so far, instead of the whole test being cut off
  // silently.
  setTimeout(() => {
    for (const out of reporters) out.unfinished();
    console.log('ran out of time');
    process.exit(1);
  }, kTestLimitMs).unref();
  await Promise.all(names.map((name) => runEngine(name, sessions)));
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
}

main();
