// The web game as the score service's client, in a real browser against a local cannon-scores (its
// SQLite file in a temporary folder, 127.0.0.1 only): a finished run, the question answered with a
// typed name, the run sent with fetch() and verified, and the run on the TABLA screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser, phone, root, startServer, waitForGame, waitForState } from './harness.mjs';

const scoresProgram = process.env.CANNON_NATIVE_SCORES || path.join(root, 'build/cannon-scores');
const shots = path.resolve(root, process.env.CANNON_WEB_SCREENSHOTS || 'docs/screenshots');
let server;
let browser;
let scores;
let folder;

/// cannon-scores on a free port of 127.0.0.1; resolves to { url, stop }.
function startScores() {
  folder = mkdtempSync(path.join(tmpdir(), 'cannon-scores-web-'));
  return new Promise((resolve, reject) => {
    const child = spawn(
      scoresProgram,
      ['--host', '127.0.0.1', '--port', '0', '--db', path.join(folder, 'board.sqlite'), '--workers', '1',
        '--resources', path.join(root, 'resources')],
      { stdio: ['ignore', 'ignore', 'pipe'] },
    );
    let err = '';
    child.stderr.on('data', (chunk) => {
      err += chunk;
      const m = err.match(/"event":"start".*?"port":(\d+)/);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}`, log: () => err, stop: () => child.kill('SIGTERM') });
    });
    child.on('exit', (code) => reject(new Error(`cannon-scores exited with ${code}: ${err}`)));
  });
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await startServer();
  browser = await openBrowser();
  if (existsSync(scoresProgram)) scores = await startScores();
});

after(async () => {
  await browser?.close();
  server?.stop();
  scores?.stop();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

const state = (page) => page.evaluate(() => window.cannonPage.state());

async function tapControl(page, name, timeout = 10000) {
  const handle = await page.waitForFunction((n) => window.cannonPage.control(n), name, { timeout });
  const spot = await handle.jsonValue();
  await page.touchscreen.tap(spot.x, spot.y);
}

test('a finished run goes to a local cannon-scores once the player says yes, and shows on the board', { timeout: 240000 }, async (t) => {
  if (!scores) return t.skip(`no ${scoresProgram} (build it, or set CANNON_NATIVE_SCORES)`);
  const context = await browser.newContext({ ...phone });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}?seed=33&lang=en&nosound&scores=${encodeURIComponent(scores.url)}`);
  await waitForGame(page);

  // A run played into whatever comes, steering from side to side with the keys, to its end.
  await tapControl(page, 'Jugar');
  await waitForState(page, 's.scene === "Scene1"');
  let over = false;
  for (let i = 0; i < 240 && !over; ++i) {
    const key = i % 2 === 0 ? 'ArrowLeft' : 'ArrowRight';
    await page.keyboard.down(key);
    await page.waitForTimeout(700);
    await page.keyboard.up(key);
    over = (await state(page)).scores.question;
  }
  assert.ok(over, 'the run ended and the game asked whether to share scores');
  let s = await state(page);
  assert.equal(s.scores.sharing, 'unasked');
  assert.equal(s.scores.waiting, 0, 'nothing is sent before the answer');
  await page.screenshot({ path: path.join(shots, 'web-share-question.png') });

  // The page's text field for a phone's keyboard stays off the frame.
  const field = await page.evaluate(() => {
    const f = document.getElementById('name-entry');
    const c = document.getElementById('canvas').getBoundingClientRect();
    if (!f) return null;
    const r = f.getBoundingClientRect();
    return { overlaps: r.right > c.left && r.left < c.right && r.bottom > c.top && r.top < c.bottom };
  });
  assert.ok(field, 'the page keeps a text field for the name');
  assert.equal(field.overlaps, false, 'the text field covers nothing of the frame');

  await page.keyboard.type('Ana Web');
  s = await state(page);
  assert.equal(s.scores.typed, 'Ana Web');
  await page.keyboard.press('Enter');
  s = await waitForState(page, '!s.scores.question && s.scores.waiting === 0 && s.scores.notice !== ""', 60000);
  assert.equal(s.scores.sharing, 'yes');
  assert.match(s.scores.notice, /rank 1/, scores.log());

  // Back at the title, TABLA: the run is on the all-time board under the typed name.
  await tapControl(page, 'Salir');
  await waitForState(page, 's.scene === "PantallaIni"');
  await tapControl(page, 'Tabla');
  await waitForState(page, 's.scores.board');
  await tapControl(page, 'TablaSiempre');
  s = await waitForState(page, 's.scores.rows.length > 0', 20000);
  assert.match(s.scores.rows[0], /^1\. Ana Web /);
  await page.screenshot({ path: path.join(shots, 'web-board.png') });
  assert.deepEqual(errors, []);
  await context.close();
});
