// What every engine's tab builds on its one way into the page, evaluate:
// waiting for a condition in the page, polled there (so that a wait costs no
// round trip of the driver each time).
'use strict';

async function waitInPage(tab, condition, {timeoutMs, pollMs = 50}, ...args) {
  const met = await tab.evaluate(async (source, conditionArgs, limitMs, everyMs) => {
    const test = new Function(`return (${source})`)();
    const end = performance.now() + limitMs;
    for (;;) {
      try {
        if (await test(...conditionArgs)) return true;
      } catch (e) {
        // Not yet there (a hook the page sets a moment later).
      }
      if (performance.now() > end) return false;
      await new Promise((r) => setTimeout(r, everyMs));
    }
  }, condition.toString(), args, timeoutMs, pollMs);
  if (!met) throw new Error(`the page did not meet ${condition.toString().slice(0, 120)} ` +
                            `within ${timeoutMs} ms`);
}

// A session's own directory for downloads: the completed files in it (a
// browser writes a download beside its final name first, under a temporary
// name of its own or as an empty placeholder).
function completedDownloads(fs, path, dir) {
  const partial = /\.(part|crdownload|wkdownload|download)$/;
  const names = fs.readdirSync(dir);
  return names
      .filter((name) => !partial.test(name) && !names.some((n) => n.startsWith(name) && n !== name))
      .map((name) => path.join(dir, name))
      .filter((file) => fs.statSync(file).isFile() && fs.statSync(file).size > 0)
      .map((file) => ({name: path.basename(file), text: fs.readFileSync(file, 'utf8')}));
}

module.exports = {waitInPage, completedDownloads};
