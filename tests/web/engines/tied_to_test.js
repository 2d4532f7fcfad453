// A browser, its driver and their display end with the test that started
// them, however it ends: a test killed outright (a time limit, a test
// command stopped at another step's failure) gets no chance to close them,
// and a browser left behind goes on drawing its page on a machine's
// processors. Each is started with the kernel's parent-death signal set
// (util-linux's setpriv), so that it is killed when its starter goes.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const kTie = ['setpriv', '--pdeathsig', 'KILL', '--'];

// The words that start `command` with `args` tied to this process.
function tiedCommand(command, args = []) {
  return {command: kTie[0], args: [...kTie.slice(1), command, ...args]};
}

// An executable that runs `program` tied to its starter, for a driver that
// takes only a program's path (puppeteer's browser).
let wrappers = null;
function tiedProgram(program) {
  if (!wrappers) {
    wrappers = fs.mkdtempSync(path.join(os.tmpdir(), 'grilli-tied-'));
    process.on('exit', () => fs.rmSync(wrappers, {recursive: true, force: true}));
  }
  const file = path.join(wrappers, path.basename(program));
  fs.writeFileSync(file, `#!/bin/sh\nexec ${kTie.join(' ')} '${program}' "$@"\n`, {mode: 0o755});
  return file;
}

module.exports = {tiedCommand, tiedProgram};
