// Serves a folder on localhost for the web page, compressed as a web host would:
//   node scripts/web_serve.mjs DIR [PORT]      (PORT 0 or none: any free port)
// Prints "serving http://127.0.0.1:PORT/" once it listens. Only files inside DIR are served.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

const root = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const packed = new Map(); // path -> { mtime, body }, compressed once per version of a file

async function compressed(path, mtime) {
  const hit = packed.get(path);
  if (hit && hit.mtime === mtime) return hit.body;
  const body = gzipSync(await readFile(path), { level: 9 });
  packed.set(path, { mtime, body });
  return body;
}

const server = createServer(async (req, res) => {
  try {
    const url = new URL(req.url, 'http://localhost');
    let path = resolve(join(root, decodeURIComponent(url.pathname)));
    if (path !== root && !path.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
    let info = await stat(path);
    if (info.isDirectory()) {
      path = join(path, 'index.html');
      info = await stat(path);
    }
    const headers = {
      'Content-Type': types[extname(path)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    let body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = await compressed(path, info.mtimeMs);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = await readFile(path);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch (e) {
    res.writeHead(e.code === 'ENOENT' || e.code === 'ENOTDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
    res.end(e.code === 'ENOENT' || e.code === 'ENOTDIR' ? 'not found\n' : 'error\n');
  }
});

server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
