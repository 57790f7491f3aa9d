// The web build in a real browser: Debian's chromium (headless, WebGL2 on SwiftShader) driven through
// playwright-core, against the local server over build-web/. Pictures of the phone layout go to
// docs/screenshots/web-*.png, or to the folder $CANNON_WEB_SCREENSHOTS names (tools/test.sh keeps them
// in the build tree, so a test run leaves the committed pictures alone).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { controlSpot, openBrowser, phone, root, site, startServer, waitForGame, waitForState } from './harness.mjs';

const shots = path.resolve(root, process.env.CANNON_WEB_SCREENSHOTS || 'docs/screenshots');
let server;
let browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await startServer();
  browser = await openBrowser();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

/// A page in a fresh context (its own storage), with every console error and page error collected.
async function open(options = {}, query = '') {
  const context = await browser.newContext({ ...phone, ...options.context });
  if (options.init) await context.addInitScript(options.init);
  const page = await context.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + query);
  await waitForGame(page);
  return { context, page, errors, lines };
}

const state = (page) => page.evaluate(() => window.cannonPage.state());
const control = controlSpot;

async function tapControl(page, name) {
  const spot = await control(page, name);
  assert.ok(spot, `${name} is on screen`);
  await page.touchscreen.tap(spot.x, spot.y);
}

async function startRun(page) {
  await tapControl(page, 'Jugar');
  return waitForState(page, 's.scene === "Scene1" && s.cannon !== null && s.time > 0.5');
}

/// Game time advances: waits for `seconds` more of it.
async function playFor(page, seconds) {
  const start = (await state(page)).time;
  return waitForState(page, `s.time >= ${start + seconds}`, 30000);
}

test('the page loads without a console error and shows the title on a phone', async () => {
  const { context, page, errors } = await open();
  const s = await state(page);
  assert.equal(s.scene, 'PantallaIni');
  assert.ok(s.drawn > 0);
  // Sized to the safe area times the pixel ratio (capped), and nothing to scroll.
  const layout = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height,
      scroll: document.documentElement.scrollHeight - innerHeight,
      loading: getComputedStyle(document.getElementById('loading')).display };
  });
  assert.equal(layout.scroll, 0);
  assert.equal(layout.loading, 'none', 'the loading screen went');
  assert.equal(Math.round(layout.cssW), 390);
  assert.ok(layout.w > 390 * 2 && layout.w <= 390 * 3, `backing ${layout.w} is crisp and capped`);
  assert.deepEqual(s.screen, [layout.w, layout.h], 'the engine draws for the canvas');
  for (const name of ['Jugar', 'Taller', 'Salir']) assert.ok(await control(page, name), name);
  await page.screenshot({ path: path.join(shots, 'web-title.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

test('a tap on JUGAR starts a run; steering with one finger while another taps FUEGO moves the cannon and spends ammunition', async () => {
  const { context, page, errors } = await open();
  const run = await startRun(page);
  await page.waitForTimeout(300);
  const before = await state(page);
  const stick = await control(page, 'Joystick');
  const fire = await control(page, 'FireButton');
  assert.ok(stick && fire);
  const cdp = await context.newCDPSession(page);
  const point = (x, y, id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  const held = point(stick.x - 50, stick.y, 1);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(stick.x, stick.y, 1)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [held] });
  for (let i = 0; i < 3; ++i) {
    await page.waitForTimeout(250);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [held, point(fire.x, fire.y, 2)] });
    await page.waitForTimeout(80);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [held] });
  }
  await playFor(page, 0.5);
  const during = await state(page);
  await page.screenshot({ path: path.join(shots, 'web-run.png') });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.equal(during.scene, 'Scene1');
  assert.ok(during.cannon.ammo < before.cannon.ammo, `ammunition ${before.cannon.ammo} -> ${during.cannon.ammo}`);
  const moved = Math.hypot(during.cannonPosition[0] - before.cannonPosition[0],
    during.cannonPosition[2] - before.cannonPosition[2] - (during.time - before.time) * 0);
  assert.ok(Math.abs(during.cannonPosition[0] - before.cannonPosition[0]) > 0.5,
    `the cannon steered sideways (${before.cannonPosition[0]} -> ${during.cannonPosition[0]}, ${moved})`);
  assert.ok(run.time > 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('hiding the page pauses the run and stops its clock, and it stays paused when shown again', async () => {
  const { context, page, errors } = await open();
  await startRun(page);
  await playFor(page, 0.3);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const hidden = await state(page);
  assert.equal(hidden.hidden, true);
  assert.equal(hidden.paused, true, 'the pause menu is up');
  await page.waitForTimeout(600);
  const later = await state(page);
  assert.equal(later.time, hidden.time, 'no game time passes while hidden');
  assert.equal(later.frames, hidden.frames, 'no frames while hidden');
  await setHidden(false);
  await page.waitForTimeout(600);
  const shown = await state(page);
  assert.equal(shown.paused, true, 'it never resumes by itself');
  assert.equal(shown.timeScale, 0);
  assert.equal(shown.time, hidden.time);
  assert.ok(shown.drawn > later.drawn, 'drawing again');
  await page.screenshot({ path: path.join(shots, 'web-paused.png') });
  await tapControl(page, 'Continuar');
  await playFor(page, 0.3);
  assert.deepEqual(errors, []);
  await context.close();
});

test('screws earned are still there after a reload, and so is the sound choice', async () => {
  const { context, page, errors } = await open({}, '?autoplay&seed=7');
  const earned = await waitForState(page, '(s.prefs.coins || 0) > 0', 90000);
  await page.keyboard.press('m');
  assert.equal((await state(page)).muted, true);
  await page.goto(server.url);
  const after = await waitForGame(page);
  assert.ok(after.prefs.coins >= earned.prefs.coins, `coins ${earned.prefs.coins} -> ${after.prefs.coins}`);
  assert.equal(after.muted, true, 'still muted');
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('cannon-run.prefs')));
  assert.equal(stored.coins, after.prefs.coins);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a lost and restored WebGL context keeps the run going', async () => {
  const { context, page, errors, lines } = await open();
  await startRun(page);
  await page.evaluate(() => {
    window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  const lost = await waitForState(page, 's.contextLost === true');
  assert.equal(lost.rendering, false);
  await playFor(page, 0.3);
  const stalled = await state(page);
  await page.waitForTimeout(200);
  assert.equal((await state(page)).drawn, stalled.drawn, 'nothing is drawn while the context is lost');
  await page.evaluate(() => window.loseContext.restoreContext());
  const back = await waitForState(page, `s.rendering === true && s.drawn > ${stalled.drawn + 5}`);
  assert.equal(back.scene, 'Scene1');
  assert.ok(back.cannon.alive);
  assert.ok(back.time > lost.time, 'the run went on');
  assert.ok(lines.some((l) => l.includes('GPU context is back')));
  await page.screenshot({ path: path.join(shots, 'web-restored.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

test('storage that throws still lets the game be played, and the player is told once', async () => {
  const init = () => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  };
  const { context, page, errors } = await open({ init });
  const s = await state(page);
  assert.equal(s.storage, false);
  // In the browser's language (English here), from the game's table, in the game's own notice line.
  assert.equal(s.save.notice, await page.evaluate(() => self.CANNON_TEXTS.en['notice.noStorage']));
  await startRun(page);
  await playFor(page, 0.5);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a stored value that does not parse is set aside and play starts from nothing', async () => {
  const init = () => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('cannon-run.prefs', '{"coins": 12, "damage": ');
      localStorage.setItem('cannon-run.settings', '{"muted": "yes"}');
    }
  };
  const { context, page, errors, lines } = await open({ init });
  const s = await state(page);
  assert.deepEqual(s.prefs, {});
  assert.equal(lines.filter((l) => l.startsWith('prefs: stored progress is corrupt')).length, 1);
  const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('cannon-run.prefs.corrupt-'))
    .map((k) => localStorage.getItem(k)));
  assert.deepEqual(aside, ['{"coins": 12, "damage": ']);
  // The sound choice the same way: set aside, the defaults used.
  assert.equal(s.muted, false);
  assert.equal(lines.filter((l) => l.startsWith('settings: stored sound settings are corrupt')).length, 1);
  const settingsAside = await page.evaluate(() => Object.keys(localStorage)
    .filter((k) => k.startsWith('cannon-run.settings.corrupt-')).map((k) => localStorage.getItem(k)));
  assert.deepEqual(settingsAside, ['{"muted": "yes"}']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a damaged save is told to the player once, on screen, and not again after a reload', async () => {
  const init = () => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('cannon-run.prefs', '{"coins": 12, "damage": ');
    }
  };
  const { context, page, errors } = await open({ init });
  // Drawn by the game in its notice line, for a few seconds.
  const told = await state(page);
  assert.equal(told.save.notice, await page.evaluate(() => self.CANNON_TEXTS.en['notice.saveDamaged']));
  await page.screenshot({ path: path.join(shots, 'web-save-damaged.png') });
  await page.reload();
  assert.equal((await waitForGame(page)).save.notice, '', 'the set-aside value is not damage found again');
  assert.deepEqual(errors, []);
  await context.close();
});

test('SALIR on the title thanks the player and one tap plays again', async () => {
  const { context, page, errors } = await open();
  const words = await page.evaluate(() => self.CANNON_TEXTS.en);
  await tapControl(page, 'Salir');
  await page.waitForSelector('#message:not([hidden])', { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.getElementById('message-text').textContent), words['page.thanks']);
  const again = await page.waitForSelector('#message-action:not([hidden])', { state: 'visible', timeout: 2000 });
  assert.equal((await again.innerText()).trim(), words['page.playAgain']);
  const box = await again.boundingBox();
  assert.ok(box && box.width >= 40 && box.height >= 40, 'big enough to tap');
  await page.screenshot({ path: path.join(shots, 'web-quit.png') });
  await Promise.all([page.waitForEvent('load'), page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)]);
  const s = await waitForGame(page);
  assert.equal(s.scene, 'PantallaIni');

  // With the keyboard alone: SALIR chosen with the arrows and Return, then Return plays again.
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#message:not([hidden])', { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'message-action');
  await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
  assert.equal((await waitForGame(page)).scene, 'PantallaIni');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the first run keeps the records beside the progress, and damaged records are set aside', async () => {
  const { context, page, errors } = await open();
  await startRun(page);
  const stored = await page.waitForFunction(() => localStorage.getItem('cannon-run.records'), null, { timeout: 5000 });
  const records = JSON.parse(await stored.jsonValue());
  assert.equal(records.controlsHintShown, true, 'the controls hint was shown once');
  assert.equal(records.bestPoints, 0);
  await page.evaluate(() => localStorage.setItem('cannon-run.records', '{"bestPoints": '));
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url);
  await waitForGame(page);
  assert.equal(lines.filter((l) => l.startsWith('records: stored records are corrupt')).length, 1);
  const aside = await page.evaluate(() => Object.keys(localStorage)
    .filter((k) => k.startsWith('cannon-run.records.corrupt-')).map((k) => localStorage.getItem(k)));
  assert.deepEqual(aside, ['{"bestPoints": ']);
  assert.equal(await page.evaluate(() => localStorage.getItem('cannon-run.records')), null);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a landscape desktop window keeps the portrait frame centred and every button on screen', async () => {
  const viewport = { width: 844, height: 390 };
  const { context, page, errors } = await open({
    context: { viewport, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  });
  const inside = async (names) => {
    for (const name of names) {
      const spot = await control(page, name);
      assert.ok(spot, `${name} shows`);
      assert.ok(spot.x > 0 && spot.x < viewport.width && spot.y > 0 && spot.y < viewport.height,
        `${name} at ${spot.x},${spot.y} is on screen`);
    }
  };
  await inside(['Jugar', 'Taller', 'Salir']);
  const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  assert.ok(Math.abs(r.left + r.width / 2 - viewport.width / 2) < 1, 'centred');
  assert.ok(r.width < r.height, 'still portrait');
  assert.equal((await state(page)).sideways, false, 'a window with a mouse is no phone held sideways');
  await page.screenshot({ path: path.join(shots, 'web-landscape.png') });
  const jugar = await control(page, 'Jugar');
  await page.mouse.click(jugar.x, jugar.y);
  await waitForState(page, 's.scene === "Scene1" && s.cannon !== null && s.time > 0.5');
  await inside(['FireButton', 'Joystick', 'Pausa', 'Camara']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the page is installable and, once its offline cache is filled, starts with no network', async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url);
  await waitForGame(page);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    const body = await response.json();
    const icons = await Promise.all(body.icons.map(async (icon) => {
      const r = await fetch(new URL(icon.src, link.href));
      const bitmap = await createImageBitmap(await r.blob());
      return { sizes: icon.sizes, type: r.headers.get('Content-Type'), width: bitmap.width, height: bitmap.height };
    }));
    return { type: response.headers.get('Content-Type'), body, icons };
  });
  assert.equal(manifest.type, 'application/manifest+json');
  assert.equal(manifest.body.display, 'fullscreen');
  assert.equal(manifest.body.orientation, 'portrait');
  assert.ok(manifest.body.name && manifest.body.short_name && manifest.body.theme_color && manifest.body.background_color);
  assert.deepEqual(manifest.icons.map((i) => [i.sizes, i.type, i.width, i.height]),
    [['192x192', 'image/png', 192, 192], ['512x512', 'image/png', 512, 512]]);
  // The worker fills its cache before it takes over.
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n === `cannon-run-${self.CANNON_BUILD.version}`));
    return { names, keys: (await cache.keys()).map((r) => new URL(r.url).pathname) };
  });
  assert.equal(cached.names.filter((n) => n.startsWith('cannon-run-')).length, 1, 'one build in the cache');
  for (const f of ['/', '/index.html', '/cannon.js', '/cannon.wasm', '/page.js', '/version.js']) {
    assert.ok(cached.keys.includes(f), `${f} is cached`);
  }
  await context.setOffline(true);
  await page.reload();
  const s = await waitForGame(page);
  assert.equal(s.scene, 'PantallaIni', 'the title shows offline');
  assert.deepEqual(errors, []);
  await context.close();
});

test('in a desktop browser the mouse is a finger and the desktop keys steer, fire and pause', async () => {
  const { context, page, errors } = await open({
    context: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  });
  const jugar = await control(page, 'Jugar');
  await page.mouse.click(jugar.x, jugar.y);
  await waitForState(page, 's.scene === "Scene1" && s.cannon !== null && s.time > 0.5');
  const before = await state(page);
  await page.keyboard.down('ArrowLeft');
  await page.keyboard.down(' ');
  await playFor(page, 1.0);
  await page.keyboard.up(' ');
  await page.keyboard.up('ArrowLeft');
  const after = await state(page);
  assert.ok(Math.abs(after.cannonPosition[0] - before.cannonPosition[0]) > 0.5, 'the arrow steered');
  assert.ok(after.cannon.ammo < before.cannon.ammo, 'space fired');
  await page.keyboard.press('Escape');
  const paused = await waitForState(page, 's.paused === true');
  assert.equal(paused.timeScale, 0);
  // A player's second press comes frames later, once the menu has laid itself out.
  await waitForState(page, `s.frames >= ${paused.frames + 3}`);
  await page.keyboard.press('Escape');
  await waitForState(page, 's.paused === false && s.timeScale > 0');
  assert.equal(await page.evaluate(() => document.documentElement.scrollTop), 0, 'the keys did not scroll the page');
  assert.deepEqual(errors, []);
  await context.close();
});

test('without WebGL2 the page says why instead of staying blank', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  await page.goto(server.url);
  const message = await page.waitForSelector('#message:not([hidden])', { timeout: 10000 });
  assert.match(await message.innerText(), /WebGL2/);
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game was not even downloaded');
  await context.close();
});

/// The page's elements on top at points all over the canvas: only the canvas itself, once the game runs.
async function overTheFrame(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const found = new Set();
    for (let i = 1; i < 20; ++i) {
      for (let j = 1; j < 20; ++j) {
        const e = document.elementFromPoint(r.left + (r.width * i) / 20, r.top + (r.height * j) / 20);
        if (e && e.id !== 'canvas') found.add(e.id || e.tagName);
      }
    }
    return [...found];
  });
}

test('sound and full screen are the game\'s own: its settings and pause menu switch them, and nothing of the page lies over the frame', async () => {
  const { context, page, errors } = await open();
  assert.deepEqual(await overTheFrame(page), [], 'on the title');
  assert.equal(await page.evaluate(() => document.querySelectorAll('button').length), 1, 'only the farewell\'s play-again button');
  // The title's settings: sound off and on again, full screen on and off, each at the first tap.
  await tapControl(page, 'Ajustes');
  await tapControl(page, 'AjustesSonido');
  await waitForState(page, 's.muted === true');
  await tapControl(page, 'AjustesSonido');
  await waitForState(page, 's.muted === false');
  assert.equal((await state(page)).fullscreenAvailable, true);
  await tapControl(page, 'AjustesPantallaCompleta');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'page');
  await tapControl(page, 'AjustesPantallaCompleta');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await tapControl(page, 'CerrarAjustes');

  // In a run, the pause menu has both.
  await startRun(page);
  assert.deepEqual(await overTheFrame(page), [], 'in a run');
  await tapControl(page, 'Pausa');
  await waitForState(page, 's.paused === true');
  await tapControl(page, 'PausaSonido');
  await waitForState(page, 's.muted === true');
  await tapControl(page, 'PausaPantallaCompleta');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'page');
  await page.screenshot({ path: path.join(shots, 'web-pause-settings.png') });
  await tapControl(page, 'PausaPantallaCompleta');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await tapControl(page, 'Continuar');
  const going = await waitForState(page, 's.paused === false');
  await playFor(page, 0.3);
  assert.equal((await state(page)).muted, true, 'the choice holds in the run');
  assert.ok(going.cannon.alive);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a phone held sideways shows the turn screen over the whole page and the run waits, paused, until it is upright', async () => {
  const sideways = { width: 844, height: 390 };
  const upright = { width: 390, height: 844 };
  // Opened sideways: the turn screen in the page's language, and the game not even started.
  const { context, page, errors, lines } = await open({ context: { viewport: sideways } });
  const first = await state(page);
  assert.equal(first.sideways, true);
  const canvas = () => page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  const whole = await canvas();
  assert.deepEqual([whole.left, whole.top, whole.width, whole.height], [0, 0, sideways.width, sideways.height]);
  await page.screenshot({ path: path.join(shots, 'web-sideways.png') });
  await page.waitForTimeout(300);
  assert.equal((await state(page)).frames, first.frames, 'nothing steps while sideways');

  await page.setViewportSize(upright);
  await waitForState(page, 's.sideways === false && s.scene === "PantallaIni"');
  await startRun(page);
  await playFor(page, 0.3);
  await page.setViewportSize(sideways);
  const turned = await waitForState(page, 's.sideways === true');
  assert.equal(turned.paused, true, 'the pause menu is up');
  assert.equal(turned.timeScale, 0);
  await page.waitForTimeout(400);
  const later = await state(page);
  assert.equal(later.frames, turned.frames, 'no frames while sideways');
  assert.equal(later.time, turned.time, 'no game time');
  // Touches on the turn screen reach nothing.
  await page.touchscreen.tap(sideways.width / 2, sideways.height / 2);
  assert.equal((await state(page)).frames, turned.frames);

  await page.setViewportSize(upright);
  const back = await waitForState(page, 's.sideways === false');
  assert.equal(back.paused, true, 'upright again, the run waits on its pause menu for the player');
  const frame = await canvas();
  assert.ok(frame.width < frame.height, 'the portrait frame again');
  await tapControl(page, 'Continuar');
  await playFor(page, 0.3);
  assert.ok((await state(page)).cannon.alive);
  assert.equal(lines.filter((l) => l.startsWith('screen: held sideways')).length, 2);
  assert.deepEqual(errors, []);
  await context.close();
});

async function newBuildReplacesTheCache() {
  const dir = mkdtempSync(path.join(tmpdir(), 'cannon-site-'));
  cpSync(site, dir, { recursive: true });
  const local = await startServer(dir);
  const context = await browser.newContext(phone);
  try {
    const first = await context.newPage();
    await first.goto(local.url);
    await waitForGame(first);
    const oldVersion = await first.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return self.CANNON_BUILD.version;
    });
    // The next build: another version, and a page file that differs.
    const versionFile = path.join(dir, 'version.js');
    writeFileSync(versionFile, readFileSync(versionFile, 'utf8').replace(oldVersion, 'next-build'));
    const css = path.join(dir, 'page.css');
    writeFileSync(css, `${readFileSync(css, 'utf8')}\n/* next build */\n`);
    for (const f of ['version.js', 'page.css']) {
      for (const ext of ['.br', '.gz']) rmSync(path.join(dir, f + ext), { force: true });
    }
    // sw.js stays as it is: the browser sees the new build in the version.js it imports.
    await first.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting;
      if (worker && worker.state !== 'installed') {
        await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state === 'installed' && resolve()));
      }
    });
    // While the old page is open, a reload is still served whole from the old build.
    await first.reload();
    await waitForGame(first);
    assert.equal(await first.evaluate(() => self.CANNON_BUILD.version), oldVersion);
    assert.equal(await first.evaluate(async () => (await fetch('page.css').then((r) => r.text())).includes('next build')), false);
    await first.close();
    // Once no page of the old build is open, the new one takes over and the old cache goes.
    const second = await context.newPage();
    await second.goto(local.url);
    await waitForGame(second);
    // The waiting worker takes over only once the browser has let the closed page go, which it does in
    // its own time: reload until it has, within a bound.
    const deadline = Date.now() + 20000;
    let now;
    for (;;) {
      await second.reload();
      await waitForGame(second);
      now = await second.evaluate(async () => ({ version: self.CANNON_BUILD.version, caches: await caches.keys(),
        css: (await fetch('page.css').then((r) => r.text())).includes('next build') }));
      if (now.version === 'next-build' || Date.now() > deadline) break;
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
    assert.equal(now.version, 'next-build');
    assert.equal(now.css, true);
    assert.deepEqual(now.caches.filter((n) => n.startsWith('cannon-run-')), ['cannon-run-next-build']);
  } finally {
    await context.close();
    local.stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

// When the browser hands a closed page's clients over is its own affair and now and then slower than
// the steps above allow; the whole scenario, on a fresh site and context, gets three tries.
test('a new build replaces the offline cache whole: old pages keep the old build, new ones get the new one', async () => {
  for (let attempt = 1; ; attempt++) {
    try {
      await newBuildReplacesTheCache();
      return;
    } catch (error) {
      if (attempt === 3) throw error;
      console.log(`new build scenario, try ${attempt} failed: ${error.message.split('\n')[0]}`);
    }
  }
});

// Saves: one tab of the origin writes them, the stored values keep to the game's ranges, a full quota
// is waited out.
const stored = (page, key = 'cannon-run.prefs') => page.evaluate((k) => JSON.parse(localStorage.getItem(k)), key);

for (const lock of ['web-locks', 'storage']) {
  test(`two tabs (${lock}): the second plays without saving and says so, and takes the save over when the first closes`, async () => {
    const context = await browser.newContext(phone);
    await context.addInitScript((withoutLocks) => {
      // A browser without Web Locks keeps the lock in storage with a heartbeat instead.
      if (withoutLocks) Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
      if (!localStorage.getItem('cannon-run.prefs')) localStorage.setItem('cannon-run.prefs', '{"coins":1000}');
    }, lock === 'storage');
    const errors = [];
    const openTab = async () => {
      const page = await context.newPage();
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      await page.goto(server.url);
      await waitForGame(page);
      return page;
    };
    const first = await openTab();
    await waitForState(first, 's.save.held');
    const second = await openTab();
    const waiting = await waitForState(second, 's.save.notice !== ""');
    assert.equal(waiting.save.held, false);
    assert.equal(waiting.save.lock, lock);
    assert.match(waiting.save.notice, /another tab of the game is saving progress/);
    assert.equal((await state(first)).save.notice, '', 'the tab that saves says nothing');

    // The first tab buys; the second buys too, but only the first one's purchases are kept.
    await tapControl(first, 'Taller');
    await waitForState(first, 's.scene === "Taller"');
    for (let i = 1; i <= 3; ++i) {
      await tapControl(first, 'UpgradeDam');
      await waitForState(first, `s.prefs.damage === ${i}`);
    }
    const bought = await state(first);
    await tapControl(second, 'Taller');
    await waitForState(second, 's.scene === "Taller"');
    await tapControl(second, 'UpgradeHealth');
    await waitForState(second, '(s.prefs.health || 0) === 1');
    await second.waitForTimeout(1500);
    const kept = await stored(second);
    assert.deepEqual(kept, bought.prefs, 'the stored progress is the first tab\'s');
    await second.screenshot({ path: path.join(shots, `web-second-tab-${lock}.png`) });

    // The first tab closes: the second takes the save, from what the first one saved.
    await first.close();
    const took = await waitForState(second, 's.save.held && s.save.notice === ""', 15000);
    assert.deepEqual(took.prefs, bought.prefs, 'nothing the first tab bought is undone');
    await waitForState(second, 's.scene === "Taller"');
    await tapControl(second, 'UpgradeHealth');
    const after = await waitForState(second, '(s.prefs.health || 0) === 1');
    await second.waitForTimeout(300);
    assert.deepEqual(await stored(second), after.prefs, 'the second tab saves now');
    assert.equal(after.prefs.damage, bought.prefs.damage);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('stored values are brought into range by the desktop\'s rules, with one log line; one that cannot be read is set aside', async () => {
  const cases = [
    { text: '{"coins":-5,"damage":99,"health":-3}', prefs: { coins: 0, damage: 9, health: 0 },
      line: 'prefs: values out of range were corrected: "coins" was -5, now 0; "damage" was 99, now 9; "health" was -3, now 0' },
    { text: '{"coins":18446744073709551615}', prefs: {}, aside: true,
      line: 'prefs: stored progress is corrupt (value of "coins" is out of range); set aside as cannon-run.prefs.corrupt-' },
    { text: '{"coins":7,"x":' + '['.repeat(5000), prefs: {}, aside: true,
      line: 'prefs: stored progress is corrupt (nested deeper than 64 levels); set aside as cannon-run.prefs.corrupt-' },
  ];
  for (const c of cases) {
    const init = (text) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('cannon-run.prefs', text);
      }
    };
    const context = await browser.newContext(phone);
    await context.addInitScript(init, c.text);
    const page = await context.newPage();
    const errors = [];
    const lines = [];
    page.on('console', (m) => { lines.push(m.text()); if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url);
    const s = await waitForGame(page);
    assert.deepEqual(s.prefs, c.prefs, c.text.slice(0, 40));
    assert.equal(lines.filter((l) => l.startsWith(c.line)).length, 1, `${c.line}\n${lines.join('\n')}`);
    if (c.aside) {
      const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('cannon-run.prefs.corrupt-'))
        .map((k) => localStorage.getItem(k)));
      assert.deepEqual(aside, [c.text]);
    } else {
      await page.waitForFunction(() => localStorage.getItem('cannon-run.prefs') !== null
        && JSON.parse(localStorage.getItem('cannon-run.prefs')).coins === 0, null, { timeout: 5000 });
      assert.deepEqual(await stored(page), c.prefs, 'the corrected values are what is stored');
      // A run with those levels plays: ammunition, no stats-record errors.
      const run = await startRun(page);
      assert.ok(run.cannon.ammo > 0, `ammunition ${run.cannon.ammo}`);
      await playFor(page, 0.5);
      assert.deepEqual(lines.filter((l) => l.includes('Exception')), []);
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('a full quota: the player is told storage is full, saves are tried again and land once there is room, records too', async () => {
  const init = () => {
    if (sessionStorage.getItem('filled')) return;
    sessionStorage.setItem('filled', '1');
    localStorage.setItem('cannon-run.prefs', '{"coins":1000}');
    // Fill the origin's quota to the last character.
    let n = 0;
    for (let size = 1 << 20; size >= 1;) {
      try {
        localStorage.setItem(`junk-${n}`, 'x'.repeat(size));
        n += 1;
      } catch {
        size >>= 1;
      }
    }
  };
  const { context, page, errors, lines } = await open({ init });
  // A purchase makes the stored progress longer: there is no room for it.
  await tapControl(page, 'Taller');
  await waitForState(page, 's.scene === "Taller"');
  await tapControl(page, 'UpgradeDam');
  const full = await waitForState(page, 's.save.notice !== ""', 10000);
  assert.match(full.save.notice, /storage for this site is full/);
  assert.equal(await page.evaluate(() => localStorage.getItem('cannon-run.prefs')), '{"coins":1000}');
  await page.screenshot({ path: path.join(shots, 'web-storage-full.png') });
  await tapControl(page, 'Volver');
  await waitForState(page, 's.scene === "PantallaIni"');
  await startRun(page);
  await waitForState(page, 's.save.recordsWaiting');
  // Room again (the player cleared other data): the next attempt stores both.
  await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('junk-')).forEach((k) => localStorage.removeItem(k)));
  await waitForState(page, 's.save.notice === "" && !s.save.recordsWaiting', 40000);
  assert.deepEqual(await stored(page), (await state(page)).prefs);
  assert.equal((await stored(page)).damage, 1);
  assert.equal((await stored(page, 'cannon-run.records')).controlsHintShown, true);
  const said = (start) => lines.filter((l) => l.startsWith(start)).length;
  assert.equal(said("prefs: progress cannot be saved: the browser's storage for this site is full"), 1, lines.join('\n'));
  assert.equal(said('prefs: progress is being saved again'), 1);
  assert.equal(said("records: the browser's storage for this site is full"), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a medal earned shows its banner, MEDALLAS lists it with the stats, and a damaged book is set aside', async () => {
  const { context, page, errors, lines } = await open();
  const book = () => page.evaluate(() => {
    const v = localStorage.getItem('cannon-run.replays.medals');
    return v === null ? null : JSON.parse(atob(v));
  });
  // A workshop bought full: its medal is earned at the next look, on the title.
  await page.evaluate(() => localStorage.setItem('cannon-run.prefs', '{"ammo": 9, "damage": 9, "health": 9, "time": 9}'));
  await page.reload();
  await waitForGame(page);
  await page.waitForFunction(() => localStorage.getItem('cannon-run.replays.medals'), null, { timeout: 5000 });
  assert.deepEqual((await book()).earned, ['fullWorkshop']);
  await playFor(page, 0.6);
  await page.screenshot({ path: path.join(shots, 'web-medal-banner.png') });
  // A run counts in the lifetime stats once it ends.
  await startRun(page);
  await playFor(page, 2);
  await tapControl(page, 'Pausa');
  await tapControl(page, 'Salir');
  await waitForState(page, 's.scene === "PantallaIni"');
  await page.waitForFunction(() => {
    const v = localStorage.getItem('cannon-run.replays.medals');
    return v && JSON.parse(atob(v)).stats.runs === 1;
  }, null, { timeout: 5000 });
  await tapControl(page, 'Medallas');
  assert.ok(await control(page, 'CerrarMedallas'), 'the medals screen opens');
  await tapControl(page, 'CerrarMedallas');
  assert.ok(await control(page, 'Jugar'), 'and closes again');

  // The picture: a player some 18 runs in with the shop bought whole, whose numbers agree with the
  // medals shown (the desktop's medals pictures show the same player).
  await page.evaluate(() => {
    localStorage.setItem('cannon-run.prefs', '{"ammo": 9, "damage": 9, "health": 9, "time": 9, "coins": 250}');
    localStorage.setItem('cannon-run.replays.medals', btoa(JSON.stringify({
      earned: ['firstBoss', 'threeBosses', 'level9', 'screws50', 'points1000', 'untouchable', 'ace', 'fullWorkshop'],
      stats: {
        runs: 18, secondsPlayed: 5340.6, turretKills: 1290, drillKills: 455, planeKills: 160, screwsEarned: 3930,
        screwsSpent: 3680, bossesBeaten: 9, bestLevel: 9, bestPoints: 2555, bestDaily: 910, dailyDays: 3,
        lastDailyDay: 20270101,
      },
    })));
  });
  await page.reload();
  await waitForGame(page);
  await tapControl(page, 'Medallas');
  assert.ok(await control(page, 'CerrarMedallas'));
  await page.screenshot({ path: path.join(shots, 'web-medals.png') });
  await tapControl(page, 'CerrarMedallas');

  await page.evaluate(() => localStorage.setItem('cannon-run.replays.medals', btoa('{"earned": [')));
  await page.reload();
  await waitForGame(page);
  const aside = await page.evaluate(() => Object.keys(localStorage)
    .filter((k) => k.startsWith('cannon-run.replays.medals.corrupt-')).map((k) => atob(localStorage.getItem(k))));
  assert.deepEqual(aside, ['{"earned": ['], 'set aside whole');
  await page.waitForFunction(() => localStorage.getItem('cannon-run.replays.medals'), null, { timeout: 5000 });
  assert.equal((await book()).stats.runs, 0, 'a fresh book');
  assert.ok(lines.some((l) => l.startsWith('medals: the saved medals and stats do not read')), lines.join('\n'));
  assert.deepEqual(errors, []);
  await context.close();
});
