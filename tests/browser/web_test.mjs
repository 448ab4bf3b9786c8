// Browser test: serves the web build on 127.0.0.1, drives Debian's headless Chromium at a
// phone-sized viewport with touch, and checks the game end to end through the page's
// window.kindling interface (the same protocol the headless driver speaks).
//
// usage: node web_test.mjs SITE_DIR OUT_DIR [--game] [--readme-shot=PNG]
//
// --game also plays the real game: reach "GamePlay", see the money grow, buy an upgrade with a
// touch, reload and keep the progress. Off until the production loop plays on its own.
// --readme-shot copies the best screenshot (the game's, else the showcase's) to PNG.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const positional = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const playGame = process.argv.includes('--game');
const readmeShot = process.argv.find((a) => a.startsWith('--readme-shot='))?.slice('--readme-shot='.length);
const site = path.resolve(positional[0] ?? '../../build-web/site');
const out = path.resolve(positional[1] ?? '../../build-web/browser-test');
fs.mkdirSync(out, { recursive: true });
for (const f of fs.readdirSync(out)) if (f.endsWith('.png')) fs.rmSync(path.join(out, f));

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
let failures = 0;
let skipped = 0;
const figures = {};
const ok = (cond, what) => {
  console.log(`${cond ? 'ok' : 'FAILED'}: ${what}`);
  if (!cond) failures += 1;
};
const skip = (what, why) => {
  console.log(`skipped: ${what} (${why})`);
  skipped += 1;
};

function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream', 'cache-control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name]).toString().trim();
    } catch { /* try the next name */ }
  }
  throw new Error('no chromium on PATH (scripts/setup.sh installs it)');
}

const moneyOf = (state) => state?.GameManager?.totalMoney?.full ?? null;

async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.kindling && window.kindling.firstFrameMs !== null, null, { timeout: 60000 });
}

const command = (page, line) => page.evaluate((l) => window.kindling.command(l), line);

async function tapWidget(page, name) {
  const box = await page.evaluate((n) => window.kindling.locate(n), name);
  if (!box) return false;
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  return true;
}

// Lets the page run real frames until the predicate on the state holds.
async function waitForState(page, className, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await command(page, `state ${className}`);
    if (predicate(state)) return state;
    if (Date.now() > end) return null;
    await page.waitForTimeout(200);
  }
}

async function gameSteps(page, base) {
  const hasGamePlay = await page.evaluate(() => window.kindling.hasScene('GamePlay'));
  if (!hasGamePlay || !playGame) {
    const why = !hasGamePlay ? 'the game has no "GamePlay" scene yet' : 'game steps are off; run with --game';
    for (const step of ['the page reaches "GamePlay"', 'a worker lays sticks and the money grows',
      'a tap on an affordable upgrade buys it', 'a reload keeps the progress']) {
      skip(step, why);
    }
    return;
  }
  const reached = await waitForState(page, '', (s) => s.scene === 'GamePlay', 90);
  ok(reached !== null, 'the page reaches "GamePlay" through the loading screen');
  if (!reached) return;
  await page.screenshot({ path: path.join(out, 'gameplay.png') });

  const before = moneyOf(await command(page, 'state GameManager'));
  const grown = await waitForState(page, 'GameManager', (s) => moneyOf(s) > before, 30);
  ok(grown !== null, `a worker lays sticks and the money grows (from ${before})`);

  const upgrades = [['farmerEarningButton', 'earningIndex'], ['farmerSpeedButton', 'speedIndex'], ['farmerCountButton', 'countIndex']];
  let bought = null;
  // Wait until one of the upgrades is affordable, then buy it with a real touch.
  const affordable = await waitForState(page, 'GameManager', (s) => {
    const gm = s.GameManager;
    return gm && moneyOf(s) >= gm.currentEarningUpgradePrice.full;
  }, 60);
  if (affordable) {
    const [name, field] = upgrades[0];
    const index = affordable.GameManager[field];
    if (await tapWidget(page, name)) {
      bought = await waitForState(page, 'GameManager', (s) => s.GameManager[field] > index, 5);
      ok(bought !== null, `a tap on the affordable ${name} buys it (${field} ${index} -> ${bought?.GameManager?.[field]})`);
    } else {
      ok(false, `there is a widget called ${name} to tap`);
    }
  } else {
    ok(false, 'an upgrade becomes affordable within a minute');
  }
  await page.screenshot({ path: path.join(out, 'gameplay-upgraded.png') });

  const kept = await command(page, 'state GameManager');
  await page.reload();
  await page.waitForFunction(() => window.kindling && window.kindling.firstFrameMs !== null, null, { timeout: 60000 });
  const again = await waitForState(page, 'GameManager', (s) => s.GameManager && s.GameManager.earningIndex !== undefined, 90);
  ok(again !== null && again.GameManager.earningIndex === kept.GameManager.earningIndex &&
     moneyOf(again) >= moneyOf(kept) * 0.5,
  `a reload keeps the progress (upgrade ${kept.GameManager.earningIndex}, money ${moneyOf(kept)} -> ${moneyOf(again)})`);
  void base;
}

async function showcaseSteps(page, base) {
  await openGame(page, `${base}/?scene=RenderShowcase`);
  const state = await command(page, 'state RenderShowcase');
  ok(state.RenderShowcase?.taps === 0, 'the renderer showcase runs in the page');
  await page.waitForTimeout(1500);
  ok(await tapWidget(page, 'ProfitButton'), 'the showcase has a button to touch');
  const tapped = await waitForState(page, 'RenderShowcase', (s) => s.RenderShowcase?.taps === 1, 5);
  ok(tapped !== null, 'a touch on a button clicks it once');
  const blocked = await tapWidget(page, 'HireButton') && await waitForState(page, 'RenderShowcase', (s) => s.RenderShowcase?.taps !== 1, 1);
  ok(!blocked, 'a touch on a button that is not interactable does nothing');

  // Ten workers walking, carrying and dancing: the game's own CPU time per frame.
  await page.evaluate(() => window.kindling.frameStats());
  await page.waitForTimeout(4000);
  const stats = await page.evaluate(() => window.kindling.frameStats());
  figures.cpuMsPerFrame = Number(stats.averageMs.toFixed(3));
  figures.worstMsPerFrame = Number(stats.worstMs.toFixed(3));
  figures.framesMeasured = stats.frames;
  ok(stats.frames > 0, `frames keep coming (${stats.frames} in 4 s, ${figures.cpuMsPerFrame} ms CPU each)`);
  await page.screenshot({ path: path.join(out, 'showcase.png') });
}

async function storeSteps(page, base) {
  // Saved settings survive a reload, and what was not saved yet is saved when the page goes.
  await openGame(page, base);
  await command(page, 'store set-int BrowserTestSaved 41');
  await command(page, 'store save');
  await command(page, 'store set-int BrowserTestOnHide 42');
  await page.reload();
  await page.waitForFunction(() => window.kindling && window.kindling.firstFrameMs !== null, null, { timeout: 60000 });
  const store = (await command(page, 'state')).store ?? {};
  ok(store.BrowserTestSaved === 41, 'a saved setting is there after a reload');
  ok(store.BrowserTestOnHide === 42, 'leaving the page saves what was not saved yet');
  await command(page, 'store delete BrowserTestSaved');
  await command(page, 'store delete BrowserTestOnHide');
  await command(page, 'store save');
}

// What a player downloads: the module's script, its code and its data, raw and gzipped.
const sizes = { raw: 0, gzip: 0 };
for (const f of ['kindling-web.js', 'kindling-web.wasm', 'kindling-web.data']) {
  const bytes = fs.readFileSync(path.join(site, f));
  sizes[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  sizes.raw += bytes.length;
  sizes.gzip += sizes[f].gzip;
}
figures.downloadBytes = sizes;
ok(sizes.gzip < 1.5 * 1024 * 1024, `the download is ${(sizes.raw / 1024).toFixed(0)} KB, ${(sizes.gzip / 1024).toFixed(0)} KB gzipped`);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

  await openGame(page, base);
  figures.firstFrameMs = Math.round(await page.evaluate(() => window.kindling.firstFrameMs));
  ok(figures.firstFrameMs > 0, `the first frame is drawn (${figures.firstFrameMs} ms after the page load began)`);
  const startup = await command(page, 'state');
  ok(typeof startup.scene === 'string' && startup.scene.length > 0, `the game starts at "${startup.scene}"`);
  await page.screenshot({ path: path.join(out, 'startup.png') });

  await gameSteps(page, base);
  await storeSteps(page, base);
  await showcaseSteps(page, base);
  ok(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}

if (readmeShot) {
  const best = ['gameplay-upgraded.png', 'showcase.png'].map((f) => path.join(out, f)).find((f) => fs.existsSync(f));
  fs.copyFileSync(best, readmeShot);
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(failures === 0 ? `browser test passed (${skipped} skipped)` : `browser test FAILED (${failures} failures)`);
process.exit(failures === 0 ? 0 : 1);
