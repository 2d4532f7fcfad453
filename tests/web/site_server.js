// The site as a static web host serves it, on a free port of 127.0.0.1: each
// file as it is, or its precompressed copy beside it (NAME.br, NAME.gz) when
// the browser accepts that encoding, as nginx's brotli_static and
// gzip_static or Caddy's precompressed do. For the tests it can also
// - go offline: every request is cut off, as if the network were gone, and
//   noted, so that a test can tell what the page still asked the network for;
// - put a script at the start of the page's <head>, for a browser whose
//   driver cannot run one before the page's own scripts; the service worker
//   then names the digest of the page as served, which it checks what it
//   caches against.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Brotli first, as a browser that accepts both gets it from a static host.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

function accepted(header) {
  return new Set(String(header || '').split(',').map((part) => part.split(';')[0].trim()));
}

// The file a path names, or null: only a plain name in the site's folder.
function fileOf(dir, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath.split('?')[0]).replace(/^\//, '') || 'index.html';
  } catch (e) {
    return null;
  }
  if (name.includes('/') || name.startsWith('.')) return null;
  const file = path.join(dir, name);
  return fs.existsSync(file) && fs.statSync(file).isFile() ? file : null;
}

async function startSiteServer(dir) {
  let offline = false;
  let headScript = null;
  const askedOffline = [];
  const encodingsSent = new Map();  // file name -> the encodings it went out in

  const server = http.createServer((req, res) => {
    if (offline) {
      askedOffline.push(req.url);
      req.socket.destroy();
      return;
    }
    const file = req.method === 'GET' || req.method === 'HEAD' ? fileOf(dir, req.url) : null;
    if (!file) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found');
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    let body;
    let encoding = 'identity';
    const withHeadScript = (html) => html.replace('<head>', `<head><script>${headScript}</script>`);
    if (headScript !== null && path.extname(file) === '.html') {
      body = Buffer.from(withHeadScript(fs.readFileSync(file, 'utf8')));
    } else if (headScript !== null && path.basename(file) === 'service_worker.js') {
      const page = withHeadScript(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'));
      const digest = crypto.createHash('sha256').update(page).digest('hex');
      body = Buffer.from(fs.readFileSync(file, 'utf8')
                             .replace(/('(?:\.\/|index\.html)': ')[0-9a-f]{64}'/g, `$1${digest}'`));
    } else {
      const wanted = accepted(req.headers['accept-encoding']);
      const copy = kEncodings.find(([name, suffix]) => wanted.has(name) &&
                                                       fs.existsSync(file + suffix));
      if (copy) {
        encoding = copy[0];
        headers['Content-Encoding'] = encoding;
        body = fs.readFileSync(file + copy[1]);
      } else {
        body = fs.readFileSync(file);
      }
    }
    const name = path.basename(file);
    if (!encodingsSent.has(name)) encodingsSent.set(name, new Set());
    encodingsSent.get(name).add(encoding);
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  // A browser keeps its connections open: closing waits for none of them.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    port: server.address().port,
    dir,
    setOffline(on) {
      offline = on;
      askedOffline.length = 0;
      if (on) for (const socket of sockets) socket.destroy();
    },
    askedOffline: () => [...askedOffline],
    setHeadScript(script) { headScript = script; },
    encodingsSent: () => new Map(encodingsSent),
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

module.exports = {startSiteServer};
