// Pictures of the page's screens in both languages on the phone of the browser tests (390 x 844 CSS
// pixels at DPR 3, touch), kept at CSS size: docs/screenshots/faces/web-390x844-<lang>-<screen>.png, the
// same screens tests/desktop/face-screenshots.sh takes of the desktop game. The game runs in real time
// here, so this takes a few minutes (two runs of about 100 s of game time per language, side by side).
//   node tests/web/face-screenshots.mjs [--out DIR]      (after tools/web.sh --build-only)
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { openBrowser, phone, root, startServer, tapSpot, waitForGame, waitForState } from './harness.mjs';

const args = process.argv.slice(2);
const outAt = args.indexOf('--out');
const out = path.resolve(root, outAt >= 0 ? args[outAt + 1] : 'docs/screenshots/faces');
mkdirSync(out, { recursive: true });

const strong = { ammo: 9, damage: 9, health: 9, time: 9, coins: 250 };
const some = { ammo: 3, damage: 4, health: 2, time: 5, coins: 180 };

async function open(browser, server, lang, prefs) {
  const context = await browser.newContext({ ...phone, locale: lang === 'es' ? 'es-ES' : 'en-GB' });
  // Progress as a returning player has it; set once, before the game first reads it.
  await context.addInitScript((stored) => {
    if (!sessionStorage.getItem('faces.seeded')) {
      localStorage.setItem('cannon-run.prefs', stored);
      sessionStorage.setItem('faces.seeded', '1');
    }
  }, JSON.stringify(prefs));
  const page = await context.newPage();
  await page.goto(`${server.url}?seed=7&nosound&nosw&lang=${lang}`);
  await waitForGame(page);
  return { context, page };
}

async function shot(page, lang, name) {
  // A frame or two for what the last tap changed to be drawn.
  await page.waitForTimeout(400);
  const file = path.join(out, `web-390x844-${lang}-${name}.png`);
  await page.screenshot({ path: file, scale: 'css' });
  console.log(`face-screenshots: ${path.relative(root, file)}`);
}

const state = (page) => page.evaluate(() => window.cannonPage.state());
const until = (page, predicate, seconds) => waitForState(page, predicate, seconds * 1000);

async function startRun(page) {
  await tapSpot(page, 'Jugar');
  await until(page, 's.scene === "Scene1" && s.cannon !== null && s.time > 1', 30);
  await page.keyboard.down(' ');
}

// The title, its settings, the workshop and its question, then a run of an unupgraded cannon: level 0,
// the pause menu and its question, and its end.
async function menusAndDefeat(browser, server, lang) {
  const { context, page } = await open(browser, server, lang, some);
  try {
    await shot(page, lang, 'title');
    await tapSpot(page, 'Ajustes');
    await shot(page, lang, 'settings');
    await page.reload();
    await waitForGame(page);
    await tapSpot(page, 'Taller');
    await until(page, 's.scene === "Taller"', 30);
    await shot(page, lang, 'workshop');
    await tapSpot(page, 'BorrarTodo');
    await shot(page, lang, 'erase-question');
    await tapSpot(page, 'NoBorrar');
    await tapSpot(page, 'Volver');
    await until(page, 's.scene === "PantallaIni"', 30);
    await startRun(page);
    await until(page, 's.time > 5', 60);
    await shot(page, lang, 'run');
    await page.keyboard.up(' ');
    await tapSpot(page, 'Pausa');
    await until(page, 's.paused', 10);
    await shot(page, lang, 'pause');
    await tapSpot(page, 'Reiniciar');
    await shot(page, lang, 'restart-question');
    await tapSpot(page, 'NoReiniciar');
    await tapSpot(page, 'Continuar');
    await page.keyboard.down(' ');
    await until(page, 's.cannon === null || !s.cannon.alive', 300);
    await page.waitForTimeout(1500);
    await shot(page, lang, 'game-over');
  } finally {
    await context.close();
  }
}

// An upgraded cannon's run: the first level-up's banner, the boss and the road after it.
async function bossRun(browser, server, lang) {
  const { context, page } = await open(browser, server, lang, strong);
  try {
    await startRun(page);
    await until(page, 's.level >= 1', 300);
    await shot(page, lang, 'level-up');
    await until(page, 's.level >= 2', 300);
    // Past its level's banner, with the boss on the road.
    await page.waitForTimeout(4500);
    await shot(page, lang, 'boss');
    const seen = await state(page);
    await until(page, `s.time > ${seen.time + 25}`, 300);
    await shot(page, lang, 'past-boss');
  } finally {
    await context.close();
  }
}

const server = await startServer();
const browser = await openBrowser();
try {
  for (const lang of ['es', 'en']) {
    await Promise.all([menusAndDefeat(browser, server, lang), bossRun(browser, server, lang)]);
  }
} finally {
  await browser.close();
  server.stop();
}
