// The development server's validators: a file fetched once costs a 304 and no body when asked again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { startServer } from './server.mjs';

test('the server answers conditional requests with 304 and a changed file with 200', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'cannon-serve-'));
  writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>t</title>');
  writeFileSync(path.join(dir, 'cannon.js'), 'var a = 1;');
  writeFileSync(path.join(dir, 'cannon.js.gz'), zlib.gzipSync('var a = 1;'));
  const server = await startServer(dir);
  try {
    const get = (name, headers = {}) => fetch(server.url + name, { headers: { 'Accept-Encoding': 'identity', ...headers } });
    const first = await get('cannon.js');
    assert.equal(first.status, 200);
    assert.equal(await first.text(), 'var a = 1;');
    const etag = first.headers.get('etag');
    const modified = first.headers.get('last-modified');
    assert.ok(etag && modified, 'validators on every answer');
    assert.equal(first.headers.get('cache-control'), 'no-cache');

    const cases = [
      { what: 'the same tag', headers: { 'If-None-Match': etag }, status: 304 },
      { what: 'the tag among others, weak form', headers: { 'If-None-Match': `"x", W/${etag}` }, status: 304 },
      { what: 'another tag', headers: { 'If-None-Match': '"other"' }, status: 200 },
      { what: 'not modified since', headers: { 'If-Modified-Since': modified }, status: 304 },
      { what: 'modified since', headers: { 'If-Modified-Since': 'Mon, 01 Jan 2001 00:00:00 GMT' }, status: 200 },
      { what: 'a date that cannot be read', headers: { 'If-Modified-Since': 'soon' }, status: 200 },
      { what: 'a tag wins over a date', headers: { 'If-None-Match': '"other"', 'If-Modified-Since': modified }, status: 200 },
    ];
    for (const c of cases) {
      const r = await get('cannon.js', c.headers);
      assert.equal(r.status, c.status, c.what);
      assert.equal((await r.arrayBuffer()).byteLength, c.status === 304 ? 0 : 10, c.what);
      assert.equal(r.headers.get('etag'), etag, c.what);
    }

    // The compressed copy is another version of the file, with a tag of its own.
    const gz = await fetch(server.url + 'cannon.js', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(await gz.text(), 'var a = 1;');
    assert.notEqual(gz.headers.get('etag'), etag);

    // A rebuilt file is a new version: the old tag no longer matches.
    writeFileSync(path.join(dir, 'cannon.js'), 'var a = 22;');
    utimesSync(path.join(dir, 'cannon.js'), new Date(), new Date(Date.now() + 5000));
    const rebuilt = await get('cannon.js', { 'If-None-Match': etag });
    assert.equal(rebuilt.status, 200);
    assert.equal(await rebuilt.text(), 'var a = 22;');
  } finally {
    server.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
