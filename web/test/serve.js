// Serves a web build folder on 127.0.0.1 the way a common static host does: gzip for text and
// wasm, an ETag on every file (a matching If-None-Match is answered 304), Cache-Control
// max-age=600. A test may put a phone's link in front of it: a bandwidth shared by every
// response and a wait before each one.
//   node serve.js FOLDER [PORT]    (PORT 0 or absent in a test: any free port)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.gz': 'application/gzip',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};
const COMPRESSED = /^(text\/|application\/(wasm|javascript|json|manifest\+json)|image\/svg\+xml)/;
const CHUNK = 16 * 1024;

// One file as served: its bytes, their gzip form, its ETag. Kept until the file changes.
const files = new Map();
function load(file) {
  const stat = fs.statSync(file);
  const key = `${stat.size}-${stat.mtimeMs}`;
  const known = files.get(file);
  if (known && known.key === key) return known;
  const data = fs.readFileSync(file);
  const type = TYPES[path.extname(file)] || 'application/octet-stream';
  const entry = {
    key, data, type,
    gzip: COMPRESSED.test(type) ? zlib.gzipSync(data) : null,
    etag: `"${crypto.createHash('sha1').update(data).digest('hex').slice(0, 20)}"`,
  };
  files.set(file, entry);
  return entry;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Writes `body` through the server's link: every response shares its bandwidth, chunk by chunk.
async function send(server, res, body) {
  const link = server.link;
  if (!link) {
    res.end(body);
    return;
  }
  for (let at = 0; at < body.length; at += CHUNK) {
    const chunk = body.subarray(at, at + CHUNK);
    const start = Math.max(Date.now(), link.freeAt || 0);
    link.freeAt = start + (chunk.length * 8 * 1000) / link.bitsPerSecond;
    await sleep(link.freeAt - Date.now());
    if (res.destroyed) return;
    res.write(chunk);
  }
  res.end();
}

// Resolves with the listening server. Switches a test may set on it:
//   offline: refuse every request;  folder: the build folder served from now on;
//   gzip: false for a host that compresses nothing;
//   link: { bitsPerSecond, latencyMs } or null for none.
// Every answered request is noted in server.requests: { path, status, bytes } with `bytes` the
// body as sent over the link.
function serve(folder, port = 0) {
  const server = http.createServer(async (req, res) => {
    if (server.offline) {
      req.socket.destroy();
      return;
    }
    if (server.link) await sleep(server.link.latencyMs);
    const root = path.resolve(server.folder);
    let name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    const note = (status, bytes) => server.requests.push({ path: name, status, bytes });
    if (!file.startsWith(root + path.sep)) {
      note(403, 0);
      res.writeHead(403).end();
      return;
    }
    let entry;
    try {
      entry = load(file);
    } catch (err) {
      note(404, 0);
      res.writeHead(404).end();
      return;
    }
    const headers = { ETag: entry.etag, 'Cache-Control': 'max-age=600', Vary: 'Accept-Encoding' };
    if (req.headers['if-none-match'] === entry.etag) {
      note(304, 0);
      res.writeHead(304, headers).end();
      return;
    }
    let body = entry.data;
    headers['Content-Type'] = entry.type;
    if (server.gzip && entry.gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = entry.gzip;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    note(200, body.length);
    res.writeHead(200, headers);
    await send(server, res, body);
  });
  server.folder = folder;
  server.offline = false;
  server.gzip = true;
  server.link = null;
  server.requests = [];
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// A phone on mobile data.
const PHONE_LINK = { bitsPerSecond: 4e6, latencyMs: 150 };

module.exports = { serve, PHONE_LINK };

if (require.main === module) {
  const folder = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`serve: ${folder}/index.html not found; run 'make web' first`);
    process.exit(1);
  }
  serve(folder, port).then((s) => {
    console.log(`초성 퀴즈: http://127.0.0.1:${s.address().port}/ (Ctrl-C stops)`);
  });
}
