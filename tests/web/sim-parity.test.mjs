// The headless game compiled to WebAssembly and run under node plays exactly as the native build: the
// same seed and input give the same summary and the same debug log, byte for byte.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { root } from './harness.mjs';

const nativeSim = process.env.CANNON_NATIVE_SIM || path.join(root, 'build/cannon-sim');
const webSim = process.env.CANNON_WEB_SIM || path.join(root, 'build-wasm/cannon-sim.js');
const resources = path.join(root, 'resources');

const script = [
  '0.5 tap Jugar',
  '2 joystick 0.2 0',
  '3 key space down',
  '5 joystick -0.25 0.1',
  '7 key space up',
  '7.5 tap FireButton',
  '8 joystick release',
  '9 axis Horizontal 1',
  '9.4 axis Horizontal 0',
  '10 tap Pausa',
  '11 tap Continuar',
  '20 screen 720 1600',
  '',
].join('\n');

const cases = [
  { name: 'seed 7, the built-in player, 60 s', args: ['--seed', '7', '--seconds', '60', '--autoplay'] },
  { name: 'seed 7, the built-in player, 600 s', args: ['--seed', '7', '--seconds', '600', '--autoplay'] },
  { name: 'seed 4, an input script, 30 s', args: ['--seed', '4', '--seconds', '30', '--input', 'INPUT'] },
  { name: 'seed 11, a wide screen, 120 s', args: ['--seed', '11', '--seconds', '120', '--autoplay', '--screen', '1080x1620'] },
];

function play(command, args, dir, tag) {
  const summary = path.join(dir, `${tag}.json`);
  const log = path.join(dir, `${tag}.log`);
  const full = [...args.map((a) => (a === 'INPUT' ? path.join(dir, 'input.txt') : a)),
    '--resources', resources, '--log', log, '--summary', summary];
  execFileSync(command[0], [...command.slice(1), ...full], { stdio: ['ignore', 'ignore', 'inherit'] });
  return { summary: readFileSync(summary, 'utf8'), log: readFileSync(log, 'utf8') };
}

for (const c of cases) {
  test(`web and native headless games agree: ${c.name}`, () => {
    assert.ok(existsSync(nativeSim), `${nativeSim} is not built`);
    assert.ok(existsSync(webSim), `${webSim} is not built`);
    const dir = mkdtempSync(path.join(tmpdir(), 'cannon-parity-'));
    try {
      writeFileSync(path.join(dir, 'input.txt'), script);
      const native = play([nativeSim], c.args, dir, 'native');
      const web = play(['node', webSim], c.args, dir, 'web');
      const summary = JSON.parse(native.summary);
      // A run that read no stats table or played nothing would agree trivially.
      assert.ok(summary.frames > 0 && summary.runs !== undefined, 'the native run played');
      assert.ok(native.log.includes('el Aspect es'), 'the native run logged its scenes');
      assert.equal(web.summary, native.summary, 'same summary');
      assert.equal(web.log, native.log, 'same debug log');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
