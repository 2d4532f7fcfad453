// Debian's Chromium, headless, through puppeteer-core over the DevTools
// protocol: a phone is its device emulation (touch included), and its own
// input commands type as a phone's keyboard does (a composition, inserted
// text, editing commands without a key name).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {completedDownloads} = require('./in_page');
const {makePuppeteerTab} = require('./puppeteer_tab');
const {tiedProgram} = require('./tied_to_test');

const kMobileUserAgent = 'Mozilla/5.0 (Linux; Android 13; Pixel 5) AppleWebKit/537.36 ' +
                         '(KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

function launchOptions(profile) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return {executablePath: tiedProgram('/usr/bin/chromium'), headless: true, ignoreDefaultArgs: ['--headless'],
          args};
}

async function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-chromium-'));
  const browser = await puppeteer.launch(launchOptions(profile));
  const browserCdp = await browser.target().createCDPSession();

  // A phone's keyboard, as Android's sends it: no key names, only the text
  // it inserts (a composition for a letter) and editing commands.
  async function typeOnDeviceKeyboard(client, key) {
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

  return {
    name: 'chromium',
    version: await browser.version(),
    // A crash of the browser's own process fails the session like any fault.
    crashes: () => 0,
    cannotDrive: () => null,
    // `device`: {width, height, ratio, touch} or null for the desktop;
    // `preload`: {fn, args} run before the page's own scripts; `keep`: the
    // browser's default context, where what a page installs stays (and
    // where a page can be installed), instead of a context of its own.
    // The tab can open the site again in another page of its context
    // (`another`), and close its page and go on in another (`reopen`), as a
    // player comes back to the page.
    async openTab({device = null, preload = null, keep = false, origin}) {
      const context = keep ? browser.defaultBrowserContext() : await browser.createBrowserContext();
      await context.overridePermissions(origin, ['clipboard-read', 'clipboard-sanitized-write']);
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-downloads-'));
      await browserCdp.send('Browser.setDownloadBehavior', {
        behavior: 'allow', browserContextId: context.id, downloadPath: downloads});
      // A tab of a new page of the context, whose `reopen` puts another new
      // page in its place.
      async function pageTab() {
        const page = await context.newPage();
        if (device) {
          await page.emulate({viewport: {width: device.width, height: device.height,
                                         deviceScaleFactor: device.ratio, isMobile: device.touch,
                                         hasTouch: device.touch},
                              userAgent: device.touch ? kMobileUserAgent : await browser.userAgent()});
        }
        if (preload) await page.evaluateOnNewDocument(preload.fn, ...preload.args);
        const client = await page.createCDPSession();
        const tab = await makePuppeteerTab(context, page);
        const press = tab.press;
        tab.press = async (token) => {
          if ([...token].length === 1 && token.charCodeAt(0) > 0x7e) {
            // A letter outside the US layout, as a Finnish keyboard sends it.
            await client.send('Input.dispatchKeyEvent',
                              {type: 'keyDown', key: token, text: token, unmodifiedText: token});
            await client.send('Input.dispatchKeyEvent', {type: 'keyUp', key: token});
          } else {
            await press(token);
          }
        };
        tab.cdp = client;
        tab.typeOnDeviceKeyboard = (key) => typeOnDeviceKeyboard(client, key);
        tab.installabilityErrors = async () =>
          (await client.send('Page.getInstallabilityErrors')).installabilityErrors.map((e) => e.errorId);
        tab.downloads = () => completedDownloads(fs, path, downloads);
        tab.another = pageTab;
        const closePage = tab.close;
        tab.closePage = closePage;
        tab.reopen = async () => {
          const next = await pageTab();
          await closePage();
          const close = tab.close;
          Object.assign(tab, next);
          tab.close = close;
        };
        return tab;
      }
      const tab = await pageTab();
      // The session's end: its context goes, with everything its pages kept.
      tab.close = async () => {
        if (keep) await tab.closePage();
        else await context.close();
        fs.rmSync(downloads, {recursive: true, force: true});
      };
      return tab;
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5});
    },
  };
}

module.exports = {startChromium};
