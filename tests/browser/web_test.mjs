// Browser test: serves the web build through `kindling-cli serve --site` on 127.0.0.1, drives Debian's headless Chromium at a
// phone-sized viewport with touch, and checks the game end to end through the page's
// window.kindling interface (the same protocol the headless driver speaks). The steps live in
// steps/*.mjs, one file per area, sharing lib.mjs.
//
// usage: node web_test.mjs SITE_DIR OUT_DIR [--game] [--readme-shots=DIR]
//
// --game also plays the real game: reach "GamePlay", see the money grow, buy an upgrade with a
// touch, reload and keep the progress, hear it, lose the WebGL context, play offline, and take
// the phone-size screenshots.
// --readme-shots copies those screenshots to DIR (docs/screenshots for the README).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumPath, command, figures, ok, openGame, results, serve } from './lib.mjs';
import { accessSteps } from './steps/access.mjs';
import { cloudSteps } from './steps/cloud.mjs';
import { adsSteps } from './steps/ads.mjs';
import { downloadSteps } from './steps/download.mjs';
import { finaleKindSteps } from './steps/finale_kinds.mjs';
import { fireSteps } from './steps/fire.mjs';
import { fourSizeShotNames, fourSizeSteps } from './steps/four_sizes.mjs';
import { framingSteps, mouseSteps } from './steps/framing.mjs';
import { gameSteps, skipGameSteps } from './steps/game.mjs';
import { killSteps } from './steps/kills.mjs';
import { languageSteps } from './steps/languages.mjs';
import { levelUpSteps } from './steps/level_up.mjs';
import { outlineSteps } from './steps/outlines.mjs';
import { shopSteps } from './steps/shop.mjs';
import { showcaseSteps } from './steps/showcase.mjs';
import { saveSteps } from './steps/saves.mjs';
import { screenshotNames, screenshotSteps } from './steps/screenshots.mjs';
import { sameOriginSteps, servicesSteps } from './steps/services.mjs';
import { soundSteps } from './steps/sound.mjs';
import { statisticsSteps } from './steps/statistics.mjs';
import { contextLossSteps, installSteps, offlineSteps, safeAreaSteps, touchTargetSteps } from './steps/web_app.mjs';
import { storeSteps } from './steps/store.mjs';
import { telemetrySteps } from './steps/telemetry.mjs';
import { tiltSteps } from './steps/tilt.mjs';
import { visitorSteps } from './steps/visitor.mjs';
import { movedSaveSteps, persistSteps, quotaSteps, reminderSteps, tabSteps } from './steps/web_saves.mjs';

const positional = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const playGame = process.argv.includes('--game');
const readmeShots = process.argv.find((a) => a.startsWith('--readme-shots='))?.slice('--readme-shots='.length);
const site = path.resolve(positional[0] ?? '../../build-web/site');
const out = path.resolve(positional[1] ?? '../../build-web/browser-test');
fs.mkdirSync(out, { recursive: true });
for (const f of fs.readdirSync(out)) if (f.endsWith('.png')) fs.rmSync(path.join(out, f));

downloadSteps(site);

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

  const hasGamePlay = await page.evaluate(() => window.kindling.hasScene('GamePlay'));
  if (hasGamePlay && playGame) {
    await gameSteps(page, out);
    await framingSteps(page, out);
    await mouseSteps(browser, base, out);
    await soundSteps(page);
    await shopSteps(page, out);
    await statisticsSteps(page, base, out);
    await saveSteps(page, out);
    await installSteps(page);
    await safeAreaSteps(page, context);
    await touchTargetSteps(page);
    await contextLossSteps(page);
    await visitorSteps(page, out);
    await fireSteps(page, out);
    await tiltSteps(page);
  } else {
    skipGameSteps(!hasGamePlay ? 'the game has no "GamePlay" scene yet' : 'game steps are off; run with --game');
  }
  await storeSteps(page, base);
  await showcaseSteps(page, base, out);
  ok(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await context.close();
  if (hasGamePlay && playGame) {
    await servicesSteps(browser, base);
    await sameOriginSteps(browser, base);
    await cloudSteps(browser, site, out);
  }
  if (hasGamePlay && playGame) {
    // Fresh profiles: a first visit that installs the service worker, and a store of its own.
    const fresh = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await offlineSteps(fresh, server, base);
    await fresh.close();
    await screenshotSteps(browser, base, out);
    await accessSteps(browser, base, out);
    await languageSteps(browser, base, out);
    await levelUpSteps(browser, base, out);
    await finaleKindSteps(browser, base, out);
    await outlineSteps(browser, base, out);
    await fourSizeSteps(browser, base, out);
    await telemetrySteps(browser, base, out);
    await adsSteps(browser, base, out);
    await movedSaveSteps(browser, base);
    await quotaSteps(browser, base);
    await tabSteps(browser, base, out);
    await tabSteps(browser, base, out, false);
    await persistSteps(browser, base, out);
    await reminderSteps(browser, base);
    await killSteps(base, 10);
  }
} finally {
  await browser.close();
  server.close();
}

if (readmeShots) {
  fs.mkdirSync(readmeShots, { recursive: true });
  for (const f of [...screenshotNames, ...fourSizeShotNames]) {
    const from = path.join(out, f);
    if (!fs.existsSync(from)) continue;
    // A palette keeps the README's pictures small (the ground's grain is costly in full colour);
    // without pngquant, or when it cannot keep the quality, the shot goes in as taken.
    const to = path.join(readmeShots, f);
    try {
      execFileSync('pngquant', ['--quality=70-95', '--speed', '1', '--strip', '--force', '--output', to, from], { stdio: 'ignore' });
    } catch {
      fs.copyFileSync(from, to);
    }
  }
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(results.failures === 0 ? `browser test passed (${results.skipped} skipped)` : `browser test FAILED (${results.failures} failures)`);
process.exit(results.failures === 0 ? 0 : 1);
