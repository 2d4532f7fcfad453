// A tab of Chromium or Firefox, both driven through puppeteer-core (Chromium
// over the DevTools protocol, Firefox over WebDriver BiDi): what the page
// test asks of any engine's tab (see webkit.js for the other), on puppeteer's page.
'use strict';

const {waitInPage} = require('./in_page');

// `context` is the page's browser context; the pages it opens later (the
// printed report) are read as text.
async function makePuppeteerTab(context, page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  const opened = [];
  const onTarget = (target) => {
    if (target.type() !== 'page') return;
    const read = (async () => {
      const popup = await target.page();
      // A popup begins as about:blank, then loads its address.
      await popup.waitForFunction(
          () => location.protocol !== 'about:' && document.readyState === 'complete',
          {timeout: 30000});
      return {text: await popup.evaluate(() => fetch(location.href).then((r) => r.text()))};
    })();
    read.catch(() => {});
    opened.push(read);
  };
  context.on('targetcreated', onTarget);

  const tab = {
    page,
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    waitFor: (condition, options, ...args) => waitInPage(tab, condition, options, ...args),
    goto: (url) => page.goto(url, {waitUntil: 'load'}),
    reload: () => page.reload({waitUntil: 'load'}),
    front: () => page.bringToFront(),
    press: async (token) => {
      if (token.startsWith('Control+') && token.length > 'Control+'.length) {
        await page.keyboard.down('Control');
        await tab.press(token.slice('Control+'.length));
        await page.keyboard.up('Control');
        return;
      }
      await page.keyboard.press(token === 'Space' ? ' ' : token);
    },
    tap: (selector) => page.tap(selector),
    drag: async (from, to, steps) => {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, {steps});
      await page.mouse.up();
    },
    screenshotPng: async () => Buffer.from(await page.screenshot()),
    errors: async () => [...errors],
    // The pages the page opened, each {text} once read; a page that could
    // not be read rejects.
    openedPages: async () => [...opened],
    close: async () => {
      context.off('targetcreated', onTarget);
      await page.close();
    },
  };
  return tab;
}

module.exports = {makePuppeteerTab};
