// The local server over a folder that the web tests start: tools/webserve.py, as a player's machine
// runs it (no browser needed, so the server's own tests load only this).
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.CANNON_WEB_SITE || path.join(root, 'build-web');

/// Starts tools/webserve.py over `dir` on a free port of 127.0.0.1; resolves to { url, stop }.
export function startServer(dir = site) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(root, 'tools/webserve.py'), '--quiet', '--port', '0', dir], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`webserve exited with ${code}`)));
  });
}
