// Replays of runs played in the browser with real touches: taken out of the page (its storage and its
// EXPORT BEST download), they verify in the native headless game and in the same game built to
// WebAssembly and run under node; a copy edited by one byte is refused by both and by the page's IMPORT,
// in one line; a good one imported plays back in the page with its way out on screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { openBrowser, phone, root, startServer, waitForGame, waitForState } from './harness.mjs';

const shots = path.resolve(root, process.env.CANNON_WEB_SCREENSHOTS || 'docs/screenshots');
const nativeSim = process.env.CANNON_NATIVE_SIM || path.join(root, 'build/cannon-sim');
const webSim = process.env.CANNON_WEB_SIM || path.join(root, 'build-wasm/cannon-sim.js');
const resources = path.join(root, 'resources');
let server;
let browser;
let dir;

before(async () => {
  mkdirSync(shots, { recursive: true });
  dir = mkdtempSync(path.join(tmpdir(), 'cannon-web-replay-'));
  server = await startServer();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

const state = (page) => page.evaluate(() => window.cannonPage.state());

async function tap(page, name) {
  const spot = await page.waitForFunction((n) => window.cannonPage.control(n), name, { timeout: 5000 });
  const { x, y } = await spot.jsonValue();
  await page.touchscreen.tap(x, y);
}

/// `command` --replay FILE --verify: the exit status, the summary it printed and its one line of error.
function verify(command, file) {
  const r = spawnSync(command[0], [...command.slice(1), '--replay', file, '--verify', '--resources', resources], {
    encoding: 'utf8',
    timeout: 120000,
  });
  return { status: r.status, summary: r.stdout, error: r.stderr };
}
const native = (file) => verify([nativeSim], file);
const underNode = (file) => verify(['node', webSim], file);

/// A daily run steered and fired with two fingers, then left from the pause menu.
async function playADailyRun(context, page) {
  await tap(page, 'CarreraDelDia');
  await waitForState(page, 's.scene === "Scene1" && s.cannon !== null && s.time > 0.5');
  const stick = await (await page.waitForFunction(() => window.cannonPage.control('Joystick'))).jsonValue();
  const fire = await (await page.waitForFunction(() => window.cannonPage.control('FireButton'))).jsonValue();
  const cdp = await context.newCDPSession(page);
  const point = (x, y, id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(stick.x, stick.y, 1)] });
  // The finger wanders left and right (off the pixel grid, as a phone reports it) while the other fires.
  for (let i = 0; i < 24; ++i) {
    const held = point(stick.x + 37.3 * Math.sin(i / 3), stick.y - 5.7 * Math.cos(i / 5), 1);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [held] });
    if (i % 4 === 0) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [held, point(fire.x, fire.y, 2)] });
      await page.waitForTimeout(60);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [held] });
    }
    await page.waitForTimeout(90);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const played = await state(page);
  assert.equal(played.scene, 'Scene1', 'still in the run');
  await tap(page, 'Pausa');
  await tap(page, 'Salir');
  await waitForState(page, 's.scene === "PantallaIni"');
  return played;
}

test('a run played with real touches verifies natively and under node; one byte edited is refused everywhere', async () => {
  assert.ok(existsSync(nativeSim), `${nativeSim} is not built`);
  assert.ok(existsSync(webSim), `${webSim} is not built`);
  const context = await browser.newContext({ ...phone, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(`${server.url}?lang=en`);
  await waitForGame(page);
  const played = await playADailyRun(context, page);

  // Out of the page: the kept replay in storage, and the same bytes as EXPORT BEST's download.
  const stored = await page.waitForFunction(() => localStorage.getItem('cannon-run.replays.best'), null, {
    timeout: 5000,
  });
  const kept = Buffer.from(await stored.jsonValue(), 'base64');
  const [download] = await Promise.all([page.waitForEvent('download'), tap(page, 'ExportarMejor')]);
  assert.equal(download.suggestedFilename(), 'cannon-run-best.replay');
  const exported = path.join(dir, 'best.replay');
  await download.saveAs(exported);
  assert.ok(readFileSync(exported).equals(kept), 'the download is the kept replay');
  assert.ok(kept.length < 8000, `${kept.length} bytes for ${played.time.toFixed(1)} s of play`);
  await page.screenshot({ path: path.join(shots, 'web-title-daily.png') });
  const title = await state(page);
  assert.equal(title.scene, 'PantallaIni');

  const here = native(exported);
  assert.equal(here.status, 0, `native: ${here.error}`);
  const run = JSON.parse(here.summary);
  assert.ok(run.seconds > 2 && run.shots > 0, `the replayed run was played: ${here.summary}`);
  const web = underNode(exported);
  assert.equal(web.status, 0, `under node: ${web.error}`);
  assert.equal(web.summary, here.summary, 'the same run under node');

  // One byte edited: both refuse it in one line, and so does the page's IMPORT, which stays on the title.
  const edited = Buffer.from(kept);
  edited[Math.floor(edited.length / 2)] ^= 0x20;
  const editedFile = path.join(dir, 'edited.replay');
  writeFileSync(editedFile, edited);
  for (const [who, r] of [['native', native(editedFile)], ['node', underNode(editedFile)]]) {
    assert.equal(r.status, 1, `${who} refuses it`);
    assert.match(r.error, /^cannon-sim: replay is damaged: its checksum does not match\n$/, who);
  }
  const [refusedPick] = await Promise.all([page.waitForEvent('filechooser'), tap(page, 'Importar')]);
  await refusedPick.setFiles(editedFile);
  const told = await waitForState(page, 's.save.notice !== ""', 5000);
  assert.equal(told.save.notice, 'That file cannot be watched: replay is damaged: its checksum does not match');
  assert.equal(told.watching, false);

  // The good file imported plays back, with the controls hidden and the way out shown; a tap leaves.
  const [pick] = await Promise.all([page.waitForEvent('filechooser'), tap(page, 'Importar')]);
  await pick.setFiles(exported);
  await waitForState(page, 's.watching && s.scene === "Scene1" && s.time > 1.5', 10000);
  await page.screenshot({ path: path.join(shots, 'web-replay.png') });
  await page.touchscreen.tap(195, 400);
  const back = await waitForState(page, '!s.watching && s.scene === "PantallaIni"', 10000);
  assert.equal(back.watchedRuns, 1);
  assert.deepEqual(errors, []);
  await context.close();
});
