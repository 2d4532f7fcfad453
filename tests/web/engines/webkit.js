// WebKitGTK (the engine of every browser on an iPhone), through Debian's
// WebKitWebDriver and its MiniBrowser in automation mode, under an Xvfb of
// the test's own, driven by selenium-webdriver over classic WebDriver.
//
// Classic WebDriver runs no script before the page's own: the site's server
// puts the session's first script at the start of the page instead, with a
// note of the page's errors (WebKitWebDriver gives no console). Its touch
// actions arrive as a mouse, and GTK's WebKit reports a fine pointer, so it
// cannot be a touch screen. The window is the desktop's, at a pixel ratio
// of 1, and no narrower than MiniBrowser's 447 CSS pixels.
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const {Builder, Key} = require('selenium-webdriver');
const {completedDownloads, waitInPage} = require('./in_page');
const {tiedCommand} = require('./tied_to_test');

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const kScriptTimeoutMs = 180000;

// The browser's key names as WebDriver's key codes.
const kKeys = {
  Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Escape: Key.ESCAPE, Space: ' ',
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT,
  ArrowRight: Key.ARROW_RIGHT, Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP,
  PageDown: Key.PAGE_DOWN, Insert: Key.INSERT, Delete: Key.DELETE, Pause: Key.PAUSE,
  Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT,
  F1: Key.F1, F2: Key.F2, F3: Key.F3, F4: Key.F4, F5: Key.F5, F6: Key.F6, F7: Key.F7,
  F8: Key.F8, F9: Key.F9, F10: Key.F10, F11: Key.F11, F12: Key.F12,
};

// Runs a function of the page test in the page and hands back its value.
const kAsyncCall = `
  const done = arguments[arguments.length - 1];
  const args = Array.prototype.slice.call(arguments, 1, arguments.length - 1);
  const fn = new Function('return (' + arguments[0] + ')')();
  Promise.resolve().then(() => fn(...args)).then(
      (value) => done({value: value === undefined ? null : value}),
      (e) => done({error: String((e && e.stack) || e)}));`;

// The page's errors, noted from the first script on.
function notePageErrors() {
  const errors = [];
  window.grilliNotedErrors = errors;
  window.addEventListener('error', (e) => {
    const source = e.target && (e.target.src || e.target.href);
    errors.push(e.message || `${source || 'a resource'} did not load`);
  }, true);
  window.addEventListener('unhandledrejection', (e) => errors.push(String(e.reason)));
  const error = console.error.bind(console);
  console.error = (...parts) => {
    errors.push(parts.map(String).join(' '));
    error(...parts);
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An Xvfb of its own: the display it took comes back on a descriptor. It
// does not reset when its last client goes (-noreset): every session's
// MiniBrowser is its only client, and one started while the server reset
// after the last one's quit could not open the display and ended, on a
// loaded machine now and then, leaving WebKitWebDriver waiting for it for
// ever.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const tied = tiedCommand('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-noreset',
                                      '-screen', '0', '1280x1024x24']);
    const xvfb = spawn(tied.command, tied.args, {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let seen = '';
    xvfb.stdio[3].on('data', (chunk) => {
      seen += chunk;
      if (seen.includes('\n')) resolve({xvfb, display: `:${seen.trim()}`});
    });
    xvfb.on('error', reject);
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
}

async function untilAnswers(url, ms) {
  const end = Date.now() + ms;
  for (;;) {
    try {
      const response = await fetch(url);
      if (response.ok) return;
    } catch (e) {
      // not listening yet
    }
    if (Date.now() > end) throw new Error(`${url} did not answer within ${ms} ms`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function startWebKit() {
  const {xvfb, display} = await startXvfb();
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-webkit-'));
  const downloads = path.join(home, 'Downloads');
  fs.mkdirSync(downloads);
  fs.mkdirSync(path.join(home, '.config'));
  fs.writeFileSync(path.join(home, '.config', 'user-dirs.dirs'),
                   'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  // A sound device that takes every sample and plays none: without one the
  // web process's audio output fails to open on a machine with no sound card
  // (and its failing path has crashed the web process).
  fs.writeFileSync(path.join(home, '.asoundrc'), 'pcm.!default { type null }\n');
  const port = await freePort();
  const log = [];
  let crashes = 0;
  const driverStart = tiedCommand('WebKitWebDriver', [`--port=${port}`]);
  const driverProcess = spawn(driverStart.command, driverStart.args, {
    env: {...process.env, DISPLAY: display, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
          NO_AT_BRIDGE: '1'},
    stdio: ['ignore', 'pipe', 'pipe']});
  for (const stream of [driverProcess.stdout, driverProcess.stderr]) {
    stream.on('data', (chunk) => {
      const text = String(chunk);
      crashes += text.split('WebProcess CRASHED').length - 1;
      log.push(text);
      if (log.length > 100) log.shift();
    });
  }
  const ended = () => {
    driverProcess.kill();
    xvfb.kill();
  };
  process.on('exit', ended);
  const server = `http://127.0.0.1:${port}`;
  await untilAnswers(`${server}/status`, 20000);

  async function openTab({device = null, preload = null, site}) {
    // The browser itself is not tied to its starter: WebKitWebDriver, a
    // program of several threads, starts it, and the parent-death signal
    // follows the thread that started it, which may end while the driver
    // lives.
    const caps = {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: kMiniBrowser, args: [
        '--automation', '--javascript-can-access-clipboard=true',
        '--javascript-can-open-windows-automatically=true']},
    };
    for (const name of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, name));
    const first = preload ? `(${preload.fn})(...${JSON.stringify(preload.args)});` : '';
    site.setHeadScript(`(${notePageErrors})();${first}`);
    const driver = await new Builder().usingServer(server).withCapabilities(caps).build();
    await driver.manage().setTimeouts({script: kScriptTimeoutMs});
    await driver.manage().window().setRect(
        device ? {width: device.width, height: device.height} : {width: 800, height: 600});
    const main = await driver.getWindowHandle();
    const errors = [];
    const opened = new Map();  // window handle -> its text, read once

    const tab = {
      driver,
      evaluate: async (fn, ...args) => {
        const result = await driver.executeAsyncScript(kAsyncCall, fn.toString(), ...args);
        if (result.error !== undefined) throw new Error(result.error);
        return result.value;
      },
      waitFor: (condition, options, ...args) => waitInPage(tab, condition, options, ...args),
      // What a page noted goes with it: it is kept before the page goes.
      keepErrors: async () => {
        try {
          errors.push(...await tab.evaluate(() => window.grilliNotedErrors || []));
        } catch (e) {
          // no page yet
        }
      },
      goto: async (url) => {
        await tab.keepErrors();
        await driver.get(url);
      },
      reload: async () => {
        await tab.keepErrors();
        await driver.navigate().refresh();
      },
      front: () => driver.switchTo().window(main),
      press: async (token) => {
        const actions = driver.actions();
        const parts = token.startsWith('Control+') && token.length > 'Control+'.length
          ? ['Control', token.slice('Control+'.length)] : [token];
        const codes = parts.map((part) => kKeys[part] || part);
        for (const code of codes) actions.keyDown(code);
        for (const code of codes.reverse()) actions.keyUp(code);
        try {
          await actions.perform();
        } catch (e) {
          throw new Error(`the key ${token}: ${e.name} ${e.message}`);
        }
      },
      drag: async (from, to, steps) => {
        const at = (p) => ({x: Math.round(p.x), y: Math.round(p.y)});
        let actions = driver.actions().move(at(from)).press();
        for (let i = 1; i <= steps; i++) {
          actions = actions.move(at({x: from.x + (to.x - from.x) * i / steps,
                                     y: from.y + (to.y - from.y) * i / steps}));
        }
        await actions.release().perform();
      },
      screenshotPng: async () => Buffer.from(await driver.takeScreenshot(), 'base64'),
      errors: async () => {
        const now = await tab.evaluate(() => window.grilliNotedErrors || []);
        return [...errors, ...now];
      },
      // The windows the page opened, each read once: its address's text.
      openedPages: async () => {
        for (const handle of await driver.getAllWindowHandles()) {
          if (handle === main || opened.has(handle)) continue;
          await driver.switchTo().window(handle);
          try {
            await tab.waitFor(() => location.protocol !== 'about:' &&
                                  document.readyState === 'complete', {timeoutMs: 30000});
            const text = await tab.evaluate(() => fetch(location.href).then((r) => r.text()));
            opened.set(handle, Promise.resolve({text}));
          } catch (e) {
            const failed = Promise.reject(e);
            failed.catch(() => {});
            opened.set(handle, failed);
          } finally {
            await driver.switchTo().window(main);
          }
        }
        return [...opened.values()];
      },
      downloads: () => completedDownloads(fs, path, downloads),
      close: async () => {
        site.setHeadScript(null);
        await driver.quit();
      },
    };
    return tab;
  }

  return {
    name: 'webkit',
    version: 'WebKitGTK',
    cannotDrive(session) {
      if (session.checkpoints.some((check) => check.keys.includes('reopen') ||
                                              check.keys.includes('second'))) {
        return 'the session closes its page and opens the site again in another, which the ' +
               'test drives in Chromium';
      }
      if (session.touch) {
        return 'WebKitWebDriver on GTK turns touch actions into a mouse and reports a fine ' +
               'pointer, so the page cannot be on a touch screen';
      }
      return null;
    },
    openTab,
    // The times MiniBrowser saw its web process crash, and what it said.
    crashes: () => crashes,
    crashReport: () => log.join('').split('\n')
        .filter((line) => /CRASH|malloc|assert/i.test(line)).slice(-5).join('\n'),
    async close() {
      process.off('exit', ended);
      const gone = (child) => (child.exitCode !== null || child.signalCode !== null
        ? Promise.resolve() : new Promise((resolve) => child.once('exit', resolve)));
      ended();
      await Promise.all([gone(driverProcess), gone(xvfb)]);
      // MiniBrowser's own processes may still be writing their last files.
      fs.rmSync(home, {recursive: true, force: true, maxRetries: 10, retryDelay: 200});
    },
  };
}

module.exports = {startWebKit};
