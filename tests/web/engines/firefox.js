// Debian's Firefox ESR, headless, through puppeteer-core over WebDriver BiDi.
//
// A phone: Firefox tells a touch screen by its primary pointer, which its
// desktop build reports as a fine mouse whatever the viewport emulates, and
// only a coarse primary pointer (as on Android) puts a page in touch mode.
// So the phone is a browser of its own whose preferences make the primary
// pointer coarse and without hover (ui.primaryPointerCapabilities 1, the
// same for all pointers) and turn touch events on; BiDi's touch actions are
// its taps, and the viewport and pixel ratio are emulated as a phone's.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {completedDownloads} = require('./in_page');
const {makePuppeteerTab} = require('./puppeteer_tab');
const {tiedProgram} = require('./tied_to_test');

const kCoarsePointer = 1;  // widget/LookAndFeel.h: PointerCapabilities::Coarse

function prefs(downloads, phone) {
  return {
    // The tests read the screen through a copy of its canvas, which Firefox
    // makes by asking the canvas's worker while the page's thread waits: a
    // copy that gets no answer comes back empty and is made again (see
    // session.js), and the page waits a second for it, not ten.
    'gfx.offscreencanvas.snapshot-timeout-ms': 1000,
    // The async clipboard's read, which the tests compare the copy with.
    'dom.events.asyncClipboard.readText': true,
    'dom.events.testing.asyncClipboard': true,
    // Downloads go straight into the session's folder, without a dialog.
    'browser.download.folderList': 2,
    'browser.download.dir': downloads,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.download.start_downloads_in_tmp_dir': false,
    'browser.download.manager.addToRecentDocs': false,
    'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
    ...(phone ? {
      'ui.primaryPointerCapabilities': kCoarsePointer,
      'ui.allPointerCapabilities': kCoarsePointer,
      'dom.w3c_touch_events.enabled': 1,
    } : {}),
  };
}

async function launch(phone) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-firefox-downloads-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: tiedProgram('/usr/bin/firefox-esr'), headless: true,
    extraPrefsFirefox: prefs(downloads, phone)});
  return {browser, downloads};
}

async function startFirefox() {
  const launched = {desktop: null, phone: null};
  const browserFor = async (phone) => {
    const kind = phone ? 'phone' : 'desktop';
    if (!launched[kind]) launched[kind] = launch(phone);
    return launched[kind];
  };
  const {browser} = await browserFor(false);
  const version = await browser.version();

  return {
    name: 'firefox',
    version,
    // A crash of the browser's own process fails the session like any fault.
    crashes: () => 0,
    cannotDrive(session) {
      if (session.checkpoints.some((check) => check.keys.includes('reopen') ||
                                              check.keys.includes('second'))) {
        return 'the session closes its page and opens the site again in another, which the ' +
               'test drives in Chromium';
      }
      if (session.checkpoints.some((check) => check.keys.some((key) => key.startsWith('ime:')))) {
        return 'WebDriver BiDi types keys by name and has no composition or inserted text, ' +
               'which a phone keyboard sends instead of keys';
      }
      return null;
    },
    async openTab({device = null, preload = null, keep = false}) {
      const {browser: owner, downloads} = await browserFor(!!(device && device.touch));
      for (const name of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, name));
      const context = keep ? owner.defaultBrowserContext() : await owner.createBrowserContext();
      const page = await context.newPage();
      if (device) {
        await page.setViewport({width: device.width, height: device.height,
                                deviceScaleFactor: device.ratio, hasTouch: device.touch,
                                isMobile: device.touch});
      }
      if (preload) await page.evaluateOnNewDocument(preload.fn, ...preload.args);
      const tab = await makePuppeteerTab(context, page);
      tab.downloads = () => completedDownloads(fs, path, downloads);
      const close = tab.close;
      tab.close = async () => {
        if (keep) await close();
        else await context.close();
      };
      return tab;
    },
    async close() {
      for (const kind of Object.keys(launched)) {
        if (!launched[kind]) continue;
        const {browser: owner, downloads} = await launched[kind];
        await owner.close();
        fs.rmSync(downloads, {recursive: true, force: true});
      }
    },
  };
}

module.exports = {startFirefox};
