// What every browser test step shares: the verdict counters, the game's server, Chromium's
// path and the calls into the page's window.kindling.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

export const results = { failures: 0, skipped: 0 };
// Measured numbers; the test writes them to figures.json at the end.
export const figures = {};

export const ok = (cond, what) => {
  console.log(`${cond ? 'ok' : 'FAILED'}: ${what}`);
  if (!cond) results.failures += 1;
};
export const skip = (what, why) => {
  console.log(`skipped: ${what} (${why})`);
  results.skipped += 1;
};

// `kindling-cli serve --site root` on a free port of 127.0.0.1, with a data folder of its own,
// behind a pass-through on another free port. `server.offline = true` drops every connection,
// open or new, as a phone without a network would see it. The page reaches its services on the
// same address, as a player's does.
export async function serve(root) {
  const cli = process.env.KINDLING_CLI ?? path.resolve('build/kindling-cli');
  if (!fs.existsSync(cli)) throw new Error(`no ${cli}: build natively first or set KINDLING_CLI`);
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'kindling-site-data-'));
  // As a deployed server has them: no test running, no remote values.
  fs.writeFileSync(path.join(data, 'ab.json'), JSON.stringify({ DefaultValues: { ab_test_users: 0 }, ABTests: {} }));
  fs.writeFileSync(path.join(data, 'remote.json'), '{}');
  const child = spawn(cli, ['serve', '--site', root, '--data', data, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = text.match(/serving http:\/\/127\.0\.0\.1:(\d+)/);
      if (match) resolve(Number(match[1]));
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`kindling-cli serve ended with ${code}`)));
  });
  const open = new Set();
  const server = net.createServer((socket) => {
    if (server.offline) {
      socket.destroy();
      return;
    }
    const upstream = net.connect(port, '127.0.0.1');
    for (const s of [socket, upstream]) {
      open.add(s);
      s.on('close', () => open.delete(s));
      s.on('error', () => { socket.destroy(); upstream.destroy(); });
    }
    socket.pipe(upstream).pipe(socket);
  });
  let offline = false;
  Object.defineProperty(server, 'offline', {
    get: () => offline,
    set: (value) => {
      offline = value;
      if (value) for (const s of open) s.destroy();
    },
  });
  const close = server.close.bind(server);
  server.close = () => {
    for (const s of open) s.destroy();
    close();
    child.kill();
    fs.rmSync(data, { recursive: true, force: true });
  };
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name]).toString().trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (scripts/setup.sh installs it)');
}

export const moneyOf = (state) => state?.GameManager?.totalMoney?.full ?? null;

export const firstFrameShown = (page) =>
  page.waitForFunction(() => window.kindling && window.kindling.firstFrameMs !== null, null, { timeout: 60000 });

export async function openGame(page, url) {
  await page.goto(url);
  await firstFrameShown(page);
}

export const command = (page, line) => page.evaluate((l) => window.kindling.command(l), line);

export async function tapWidget(page, name) {
  const box = await page.evaluate((n) => window.kindling.locate(n), name);
  if (box.error) return false;
  await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h / 2);
  return true;
}

// Lets the page run real frames until the predicate on the state holds; null on time out.
export async function waitForState(page, className, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await command(page, `state ${className}`);
    if (predicate(state)) return state;
    if (Date.now() > end) return null;
    await page.waitForTimeout(200);
  }
}

// A first start asks about personalised advertising on the way: agreed to, as most players do.
export async function reachGamePlay(page, seconds = 90) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await command(page, 'state');
    if (state.scene === 'GamePlay') return state;
    if (state.AdsManager?.gdprChecking) await command(page, 'press agreeButton');
    if (Date.now() > end) return null;
    await page.waitForTimeout(200);
  }
}

// Chromium started by the test itself on `profile`, reached through its DevTools port, so the
// test holds the process and can kill it as the system would (SIGKILL to its whole group).
export async function launchOwnChromium(profile, extraArgs = []) {
  const { spawn } = await import('node:child_process');
  const { chromium } = await import('playwright-core');
  const portFile = path.join(profile, 'DevToolsActivePort');
  fs.rmSync(portFile, { force: true });
  const args = ['--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--no-first-run',
    '--no-default-browser-check', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
    '--window-size=390,844', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const child = spawn(chromiumPath(), [...args, 'about:blank'], { detached: true, stdio: 'ignore' });
  const end = Date.now() + 30000;
  while (!fs.existsSync(portFile) || fs.readFileSync(portFile, 'utf8').split('\n').length < 2) {
    if (Date.now() > end || child.exitCode !== null) throw new Error('Chromium gave no DevTools port');
    await new Promise((r) => setTimeout(r, 100));
  }
  const port = Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]);
  const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
  return {
    browser,
    async page() {
      const context = browser.contexts()[0];
      const page = context.pages()[0] ?? await context.newPage();
      await page.setViewportSize({ width: 390, height: 844 });
      return page;
    },
    kill() {
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch { /* already gone */ }
    },
  };
}
