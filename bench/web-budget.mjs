// The web build's budgets, printed (not a test): the size of every file raw, gzip -9 and brotli -q 11,
// what reaching the title downloads against its 1.0 MB brotli budget, the time from navigation to the
// first drawn frame in headless chromium with the local server, and the frame rate of an autoplay run
// at 390 x 844 CSS pixels and DPR 3 beside the native game's on the same run (Xvfb, Mesa).
// It also weighs what a visit transfers (response headers and bodies as the browser's network log
// counts them, the service worker's own fetches included, answers from its cache not): reaching the title
// without the worker, a first visit until the worker has filled its cache, and a reload after it.
//   node bench/web-budget.mjs [--seconds S] [--loads N] [--visits-only]   (after tools/web.sh --build-only)
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { openBrowser, phone, root, site, startServer, waitForGame } from '../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const seconds = option('--seconds', 20);
const loads = option('--loads', 5);
const budget = 1000 * 1000;
// What the browser downloads before the title shows: the page's scripts in the order index.html names
// them, and the game (the manifest and icons come later, on install).
const toTitle = ['index.html', 'page.css', 'version.js', 'texts.js', 'page.js', 'cannon.js', 'cannon.wasm'];

const kb = (n) => `${(n / 1000).toFixed(1)} KB`;
const pad = (s, n) => String(s).padStart(n);

function sizes() {
  console.log('file                      raw        gzip      brotli');
  const rows = {};
  for (const f of readdirSync(site).sort()) {
    if (f.endsWith('.gz') || f.endsWith('.br') || !statSync(path.join(site, f)).isFile()) continue;
    const data = readFileSync(path.join(site, f));
    const gz = zlib.gzipSync(data, { level: 9 }).length;
    const br = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    rows[f] = { raw: data.length, gz, br };
    console.log(`${f.padEnd(22)} ${pad(kb(data.length), 10)} ${pad(kb(gz), 10)} ${pad(kb(br), 10)}`);
  }
  const sum = (k) => toTitle.reduce((a, f) => a + (rows[f]?.[k] ?? 0), 0);
  console.log(`to reach the title      ${pad(kb(sum('raw')), 10)} ${pad(kb(sum('gz')), 10)} ${pad(kb(sum('br')), 10)}` +
    `   (budget ${kb(budget)} brotli: ${sum('br') <= budget ? 'within' : 'OVER'})`);
}

async function firstFrames(server, browser) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForGame(page);
    times.push(await page.evaluate(() => window.cannonPage.firstFrameAt));
    await context.close();
  }
  times.sort((a, b) => a - b);
  console.log(`navigation to first frame (fresh profile, ${loads} loads): median ${times[Math.floor(times.length / 2)].toFixed(0)} ms,` +
    ` all ${times.map((t) => t.toFixed(0)).join(' ')} ms`);
}

async function webRate(server, browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${server.url}?autoplay&seed=7&nosound`);
  const first = await waitForGame(page);
  // Long enough for a slow GPU to have shrunk the picture to what it can draw.
  await page.waitForTimeout(8000);
  const a = await page.evaluate(() => ({ s: window.cannonPage.state(), t: performance.now() }));
  await page.waitForTimeout(seconds * 1000);
  const b = await page.evaluate(() => ({ s: window.cannonPage.state(), t: performance.now() }));
  const dt = (b.t - a.t) / 1000;
  const drawn = (b.s.drawn - a.s.drawn) / dt;
  const game = (b.s.frames - a.s.frames) / dt;
  console.log(`web, headless chromium (SwiftShader), backing ${first.screen.join('x')} at the start, ${b.s.screen.join('x')} measured: ${drawn.toFixed(1)} frames drawn a second,` +
    ` ${game.toFixed(1)} game frames a second over ${dt.toFixed(1)} s of the autoplay run (seed 7, scene ${b.s.scene})`);
  await context.close();
  return b.s.screen;
}

function nativeRate(screen) {
  const cannon = path.join(root, 'build/cannon');
  if (!existsSync(cannon)) {
    console.log('native: build/cannon is not built (tools/test.sh or tools/play.sh builds it)');
    return;
  }
  const dir = mkdtempSync(path.join(tmpdir(), 'cannon-budget-'));
  try {
    const [w, h] = screen;
    const frames = Math.round(seconds * 60);
    const out = execFileSync('xvfb-run', ['-a', '-s', `-screen 0 ${w + 100}x${h + 100}x24`, cannon, '--autoplay',
      '--seed', '7', '--no-sound', '--size', `${w}x${h}`, '--prefs', path.join(dir, 'prefs.json'),
      '--bench-frames', String(frames)], { encoding: 'utf8', env: { ...process.env, XDG_CONFIG_HOME: dir } });
    const line = out.trim().split('\n').pop();
    console.log(`native, Xvfb (Mesa), the same run: ${line.replace(/^cannon: /, '')}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// Bytes over the network while `action` runs in a fresh phone context, and a second `then` after it.
async function transferred(browser, action, then) {
  const context = await browser.newContext(phone);
  let bytes = 0;
  const pending = [];
  context.on('requestfinished', (request) => pending.push((async () => {
    const response = await request.response();
    if (!response || response.fromServiceWorker()) return;
    const s = await request.sizes();
    bytes += s.responseHeadersSize + s.responseBodySize;
  })()));
  const weigh = async (step) => {
    bytes = 0;
    const page = await step(context);
    // Whatever the page or its worker still fetches after the first frame (the offline cache).
    await page.waitForTimeout(1500);
    await Promise.all(pending.splice(0));
    return { page, bytes };
  };
  try {
    const first = await weigh(action);
    const second = then ? await weigh(() => then(first.page)) : null;
    return [first.bytes, second?.bytes];
  } finally {
    await context.close();
  }
}

async function visits(server, browser) {
  const open = async (context, query = '') => {
    const page = await context.newPage();
    await page.goto(server.url + query);
    await waitForGame(page);
    return page;
  };
  const [title] = await transferred(browser, (c) => open(c, '?nosw'));
  const [first, reload] = await transferred(browser, async (c) => {
    const page = await open(c);
    await page.evaluate(() => navigator.serviceWorker.ready);
    return page;
  }, async (page) => {
    await page.reload();
    await waitForGame(page);
    return page;
  });
  console.log(`to reach the title (no worker): ${kb(title)} transferred`);
  console.log(`first visit, until the offline cache is full: ${kb(first)} (${(first / title).toFixed(2)} x the title's, goal <= 1.10)`);
  console.log(`reload with the cache warm: ${kb(reload)} (goal < 10 KB)`);
  return { title, first, reload };
}

if (args.includes('--visits-only')) {
  const server = await startServer();
  const browser = await openBrowser();
  try {
    const v = await visits(server, browser);
    console.log(`visits ${JSON.stringify(v)}`);
  } finally {
    await browser.close();
    server.stop();
  }
  process.exit(0);
}

sizes();
const server = await startServer();
const browser = await openBrowser();
try {
  await visits(server, browser);
  await firstFrames(server, browser);
  const screen = await webRate(server, browser);
  nativeRate(screen);
} finally {
  await browser.close();
  server.stop();
}
