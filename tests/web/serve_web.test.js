'use strict';
// scripts/serve_web.py, as `./play --web` runs it: gzip to whoever accepts it, and every file
// revalidated with its ETag, answered 304 while it is unchanged.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { ROOT, startServer } = require('./harness');

const DIST = path.join(ROOT, 'build', 'web', 'dist');

let server;
before(async () => {
  server = await startServer();
});
after(() => server.stop());

// One request with exactly these headers (fetch would add and undo its own encodings).
function get(file, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(server.url);
    // The path as it is, `..` and all, as a client other than a browser may send it.
    const request = http.request({ hostname, port, path: `/${file}`, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

const FILES = [
  // file, gzipped when accepted, type
  ['index.html', true, 'text/html; charset=utf-8'],
  ['seulgigotgan.js', true, 'text/javascript; charset=utf-8'],
  ['seulgigotgan.wasm', true, 'application/wasm'],
  ['sw.js', true, 'text/javascript; charset=utf-8'],
  ['manifest.webmanifest', true, 'application/manifest+json; charset=utf-8'],
  ['RESEARCH_BASIS.md', true, 'text/markdown; charset=utf-8'],
  ['RESEARCH_BASIS.html', true, 'text/html; charset=utf-8'],
  ['fonts/noto-sans-cjk-kr-bold-menu.woff2', false, 'font/woff2'],
  ['fonts/noto-sans-cjk-kr-bold-rest.woff2', false, 'font/woff2'],
  ['page.css', true, 'text/css; charset=utf-8'],
  ['icons/seulgigotgan-192.png', false, 'image/png'],
];

test('each file goes gzipped when accepted, as it is otherwise, with its type', async (t) => {
  for (const [file, packs, type] of FILES) {
    await t.test(file, async () => {
      const bytes = fs.readFileSync(path.join(DIST, file));
      const packed = await get(file, { 'Accept-Encoding': 'gzip, deflate, br' });
      assert.equal(packed.status, 200);
      assert.equal(packed.headers['content-type'], type);
      assert.equal(packed.headers['content-encoding'], packs ? 'gzip' : undefined);
      assert.equal(Number(packed.headers['content-length']), packed.body.length);
      assert.deepEqual(packs ? zlib.gunzipSync(packed.body) : packed.body, bytes);
      if (packs) {
        assert.ok(packed.body.length < bytes.length, 'smaller gzipped');
        assert.equal(packed.headers.vary, 'Accept-Encoding');
      }
      for (const refused of [{}, { 'Accept-Encoding': 'identity' }, { 'Accept-Encoding': 'gzip;q=0' }]) {
        const plain = await get(file, refused);
        assert.equal(plain.headers['content-encoding'], undefined, JSON.stringify(refused));
        assert.deepEqual(plain.body, bytes);
      }
    });
  }
});

test('every response asks to be revalidated, and an unchanged file is answered 304', async (t) => {
  for (const [file] of FILES) {
    await t.test(file, async () => {
      for (const encoding of ['gzip', 'identity']) {
        const first = await get(file, { 'Accept-Encoding': encoding });
        assert.equal(first.headers['cache-control'], 'no-cache');
        assert.ok(first.headers.etag, 'an ETag');
        assert.ok(!Number.isNaN(Date.parse(first.headers['last-modified'])), 'a Last-Modified');
        const again = await get(file, { 'Accept-Encoding': encoding, 'If-None-Match': first.headers.etag });
        assert.equal(again.status, 304);
        assert.equal(again.body.length, 0);
        assert.equal(again.headers.etag, first.headers.etag);
        assert.equal(again.headers['cache-control'], 'no-cache');
        const other = await get(file, { 'Accept-Encoding': encoding, 'If-None-Match': '"an-older-build"' });
        assert.equal(other.status, 200);
      }
      // The gzipped bytes are another representation, with an ETag of their own.
      const plain = await get(file, { 'Accept-Encoding': 'identity' });
      const packed = await get(file, { 'Accept-Encoding': 'gzip' });
      assert.equal(plain.headers.etag === packed.headers.etag, packed.headers['content-encoding'] === undefined);
    });
  }
});

test('the folder gives the page, HEAD no body, and what is not there a 404', async () => {
  const page = await get('', { 'Accept-Encoding': 'identity' });
  assert.equal(page.status, 200);
  assert.deepEqual(page.body, fs.readFileSync(path.join(DIST, 'index.html')));
  const head = await get('index.html', { 'Accept-Encoding': 'gzip' }, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal(head.headers['content-encoding'], 'gzip');
  const icons = await get('icons');
  assert.equal(icons.status, 301);
  assert.equal(icons.headers.location, '/icons/');
  // The last two lie beside the folder (build/web), not in it.
  for (const missing of ['nothing.js', 'icons/nothing.png', '../CMakeCache.txt', 'icons/../../Makefile']) {
    assert.equal((await get(missing)).status, 404, missing);
  }
});
