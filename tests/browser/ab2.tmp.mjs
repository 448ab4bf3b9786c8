// Both sites at once, each throttled 4x, measured over the same seconds: the same machine state.
import path from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumPath, serve, waitForState } from './lib.mjs';
import { startWith, largestPicture } from './steps/screenshots.mjs';
const sites = process.argv.slice(2, 4).map((s) => path.resolve(s));
const rounds = Number(process.argv[4] ?? 5);
const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required', '--no-sandbox'];
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
const servers = await Promise.all(sites.map((s) => serve(s)));
const pages = [];
try {
  for (let i = 0; i < sites.length; ++i) {
    const base = `http://127.0.0.1:${servers[i].address().port}`;
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await startWith(page, base, { IsFirstTimeStart: 1, CurrentProgressLevel: largestPicture.position, TotalEmployeeUnlocked: 10, CurrentStickIndex: 90 });
    await waitForState(page, 'EmployeeManager', (s) => s.EmployeeManager?.activeEmployeeCount === 10, 20);
    const cdp = await context.newCDPSession(page);
    pages.push({ page, cdp });
  }
  await new Promise((r) => setTimeout(r, 6000));
  for (const p of pages) await p.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const all = pages.map(() => []);
  for (let r = 0; r < rounds; ++r) {
    await Promise.all(pages.map((p) => p.page.evaluate(() => window.kindling.frameStats())));
    await new Promise((res) => setTimeout(res, 8000));
    const got = await Promise.all(pages.map((p) => p.page.evaluate(() => window.kindling.frameStats())));
    got.forEach((c, i) => all[i].push(c));
    console.log(`round ${r}: ` + got.map((c, i) => `site ${i} median ${c.medianMs.toFixed(2)} p95 ${c.p95Ms.toFixed(2)} (step ${c.stepMedianMs.toFixed(2)}/${c.stepP95Ms.toFixed(2)}) ${c.frames} frames`).join(' | '));
  }
  const med = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
  all.forEach((a, i) => console.log(`site ${i}: median of medians ${med(a.map((c) => c.medianMs)).toFixed(2)} ms, of p95s ${med(a.map((c) => c.p95Ms)).toFixed(2)} ms, draw (median - step median) ${med(a.map((c) => c.medianMs - c.stepMedianMs)).toFixed(2)} ms`));
} finally {
  await browser.close();
  servers.forEach((s) => s.close());
}
