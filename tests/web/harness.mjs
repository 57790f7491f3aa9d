// What the browser tests and the budget script share: the local server over build-web/ (server.mjs) and
// Debian's chromium driven by playwright-core (nothing here downloads a browser).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export { root, site, startServer } from './server.mjs';

/// Debian's chromium: $CHROMIUM, else the first `chromium` on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('chromium not found on PATH (tools/deps.sh installs it; or set CHROMIUM)');
  }
}

/// The flags this machine's headless chromium needs: nothing fetched behind the test's back, and WebGL2
/// on the CPU (SwiftShader) where there is no GPU.
const chromiumFlags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];

/// Headless chromium with the flags this machine needs and a fresh, empty profile.
export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'cannon-web-'));
  const args = [...chromiumFlags, '--autoplay-policy=no-user-gesture-required'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    // Playwright adds --no-sandbox itself when it runs as root.
    chromiumSandbox: !(process.getuid?.() === 0),
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// A fresh browser with a context of its own (a phone when `phone` is given).
export async function openBrowser() {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: chromiumFlags,
    chromiumSandbox: !(process.getuid?.() === 0),
  });
  return browser;
}

/// The phone of the tests: 390 x 844 CSS pixels at DPR 3, touch.
export const phone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

/// Waits until the game has drawn its first frame and returns its state.
export async function waitForGame(page, timeout = 20000) {
  await page.waitForFunction(() => window.cannonPage && window.cannonPage.firstFrameAt !== null, null, { timeout });
  return page.evaluate(() => window.cannonPage.state());
}

/// Waits until `predicate(state)` holds (checked in the page); returns that state.
export async function waitForState(page, predicateSource, timeout = 20000) {
  const handle = await page.waitForFunction(
    (src) => {
      const s = window.cannonPage.state();
      // eslint-disable-next-line no-new-func
      return s && new Function('s', `return (${src});`)(s) ? s : null;
    },
    predicateSource,
    { timeout },
  );
  return handle.jsonValue();
}

/// Where the active UI control `name` is on the page (CSS pixels), once it shows (menus may slide in);
/// null when it does not show within `timeout` ms.
export async function controlSpot(page, name, timeout = 5000) {
  try {
    const spot = await page.waitForFunction((n) => window.cannonPage.control(n), name, { timeout });
    return spot.jsonValue();
  } catch {
    return null;
  }
}

/// A finger's tap on the UI control `name`; throws when it does not show.
export async function tapSpot(page, name, timeout = 5000) {
  const spot = await controlSpot(page, name, timeout);
  if (!spot) throw new Error(`${name} is not on screen`);
  await page.touchscreen.tap(spot.x, spot.y);
}
