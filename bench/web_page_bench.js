// The web page's figures: web_page_bench.js SITE_DIR
//   - the size of the site, as its files are (target below 1.5 MB) and as a
//     browser that takes Brotli gets it
//   - from opening the page to the launcher's first frame, in Chromium,
//     Firefox and WebKitGTK (target below 1 s)
//   - the CPU time of every process of the browser, and of the page's own
//     renderer and main thread, while the game waits at the status menu and
//     while the launcher's menu blinks, in headless Chromium (target below
//     0.5 % for all of them)
// The site is served as a static host serves it, with its precompressed
// copies. Run it through bench/web_page.sh, which installs the drivers.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {startChromium} = require('../tests/web/engines/chromium');
const {startFirefox} = require('../tests/web/engines/firefox');
const {startWebKit} = require('../tests/web/engines/webkit');
const {startSiteServer} = require('../tests/web/site_server');

const siteDir = process.argv[2];
const kOpenings = 7;
const kIdleSeconds = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// From opening the page in a tab of its own (nothing cached) to its first
// frame on the canvas: as the test's clock sees it, and from the page's own
// start of navigation.
async function firstFrame(engine, site, url) {
  const tab = await engine.openTab({
    site, origin: new URL(url).origin,
    preload: {fn: () => { window.grilliTest = {}; }, args: []}});
  try {
    const opened = Date.now();
    await tab.goto(url);
    await tab.waitFor(() => window.grilliTest.firstFrameMs !== undefined,
                      {timeoutMs: 10000, pollMs: 5});
    const sinceOpening = Date.now() - opened;
    const sinceNavigation = await tab.evaluate(() => window.grilliTest.firstFrameMs);
    return {sinceOpening, sinceNavigation};
  } finally {
    await tab.close();
  }
}

// The CPU time of every process of the browser (the browser itself, its
// renderers, GPU and utility processes), in clock ticks from /proc.
function browserTicks(rootPid) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      const ticks = Number(fields[11]) + Number(fields[12]);
      if (!children.has(ppid)) children.set(ppid, []);
      const cmd = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
      const type = (/--type=([a-z-]+)/.exec(cmd) || [null, 'browser'])[1];
      children.get(ppid).push({pid: Number(name), ticks, type});
    } catch (e) {
      // gone meanwhile
    }
  }
  let sum = 0;
  let processes = 0;
  const byType = {};
  const visit = (pid) => {
    for (const c of children.get(pid) || []) {
      sum += c.ticks;
      byType[c.type] = (byType[c.type] || 0) + c.ticks;
      processes++;
      visit(c.pid);
    }
  };
  const own = fs.readFileSync(`/proc/${rootPid}/stat`, 'utf8');
  const f = own.slice(own.lastIndexOf(')') + 2).split(' ');
  sum += Number(f[11]) + Number(f[12]);
  byType.browser = (byType.browser || 0) + Number(f[11]) + Number(f[12]);
  visit(rootPid);
  return {ticks: sum, processes: processes + 1, byType};
}

const kClockTicks = 100;  // USER_HZ on Linux

// `reach` brings the page to the screen to measure. The browser is new and
// shows only this page, as a player has it: what earlier openings leave
// running (their renderers, the browser's own UI renderer that wakes with
// every frame once there were several contexts) is not the page's.
async function idleCpu(url, reach) {
  const browser = await launchBrowser();
  try {
    const [page] = await browser.pages();
    return await measureIdle(browser, page, url, reach);
  } finally {
    await browser.close();
  }
}

async function measureIdle(browser, page, url, reach) {
  await page.goto(url);
  await reach(page);
  await new Promise((r) => setTimeout(r, 1000));
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const metric = (all, name) => (all.metrics.find((m) => m.name === name) || {}).value;
  const before = await client.send('Performance.getMetrics');
  const pid = browser.process().pid;
  const ticks0 = browserTicks(pid);
  const started = process.hrtime.bigint();
  await new Promise((r) => setTimeout(r, kIdleSeconds * 1000));
  const ticks1 = browserTicks(pid);
  const after = await client.send('Performance.getMetrics');
  const wall = Number(process.hrtime.bigint() - started) / 1e9;
  const share = (name) => {
    const a = metric(after, name);
    const b = metric(before, name);
    return a === undefined || b === undefined ? null : (100 * (a - b)) / wall;
  };
  return {
    tasks: share('TaskDuration'),
    scripts: share('ScriptDuration'),
    process: share('ProcessTime'),
    all: (100 * (ticks1.ticks - ticks0.ticks)) / kClockTicks / wall,
    byType: Object.keys(ticks1.byType).map((t) => `${t} ` +
        `${((100 * (ticks1.byType[t] - (ticks0.byType[t] || 0))) / kClockTicks / wall).toFixed(2)} %`)
        .join(', '),
    processes: ticks1.processes,
  };
}

// A headless Chromium with a profile of its own, which goes with it.
async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-bench-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                          ignoreDefaultArgs: ['--headless'], args});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 5});
  };
  return browser;
}

function siteBytes(dir, compressed) {
  return fs.readdirSync(dir).filter((name) => name.endsWith('.br') === compressed &&
                                              (compressed || !name.endsWith('.gz')))
      .reduce((sum, name) => sum + fs.statSync(path.join(dir, name)).size, 0);
}

async function main() {
  const bytes = siteBytes(siteDir, false);
  const brotli = siteBytes(siteDir, true);
  console.log(`site size: ${bytes} bytes (${(bytes / 1048576).toFixed(2)} MiB, target < 1.5 MB); ` +
              `${brotli} bytes as Brotli (${(brotli / 1024).toFixed(0)} KiB)`);

  const site = await startSiteServer(siteDir);
  const base = `http://127.0.0.1:${site.port}/`;
  try {
    for (const start of [startChromium, startFirefox, startWebKit]) {
      const engine = await start();
      try {
        const runs = [];
        for (let i = 0; i < kOpenings; i++) runs.push(await firstFrame(engine, site, base));
        const open = runs.map((r) => r.sinceOpening);
        const nav = runs.map((r) => r.sinceNavigation);
        console.log(`open to first frame in ${engine.name}: median ${median(open)} ms, worst ` +
                    `${Math.max(...open)} ms over ${kOpenings} openings (target < 1000 ms); from ` +
                    `navigation start: median ${median(nav).toFixed(0)} ms`);
      } finally {
        await engine.close();
      }
    }
    const pct = (v) => (v === null ? 'n/a' : `${v.toFixed(2)} %`);
    const screens = [
      ['the status menu', `${base}?program=keski.PEL`,
       async () => new Promise((r) => setTimeout(r, 2000))],
      // Past the animation and the rules: the difficulty menu blinks.
      ['the launcher\'s blinking menu', base, async (page) => {
        await new Promise((r) => setTimeout(r, 1500));
        for (let i = 0; i < 6; i++) {
          await page.keyboard.press('Space');
          await new Promise((r) => setTimeout(r, 400));
        }
      }],
    ];
    for (const [name, url, reach] of screens) {
      const cpu = await idleCpu(url, (page) => reach(page));
      console.log(`idle CPU at ${name} over ${kIdleSeconds} s: all ${cpu.processes} browser ` +
                  `processes ${pct(cpu.all)} (target < 0.5 %); the page's renderer ` +
                  `${pct(cpu.process)}, main-thread tasks ${pct(cpu.tasks)}, of which script ` +
                  `${pct(cpu.scripts)}; by kind: ${cpu.byType}`);
    }
  } finally {
    await site.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
