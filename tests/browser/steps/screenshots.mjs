// Phone-size pictures of what a player sees (the first minute, a busy crew of ten on the
// largest picture, that picture finished, the level's end), and the frame cost of that crew
// on a phone-speed CPU.
import path from 'node:path';
import { command, figures, ok, openGame, reachGamePlay, waitForState } from '../lib.mjs';

export const screenshotNames = ['first-minute.png', 'crew-of-ten.png', 'level-end.png', 'finished-picture.png'];

// The last position of the level order is its largest picture (258 sticks).
export const largestPicture = { position: 32, sticks: 258 };

// Progress written from a scene without a game manager, so nothing running saves over it.
export async function startWith(page, base, keys) {
  await openGame(page, `${base}/?scene=RenderShowcase`);
  for (const [key, value] of Object.entries(keys)) await command(page, `store set-int ${key} ${value}`);
  await command(page, 'store save');
  await openGame(page, base);
  return reachGamePlay(page);
}

// Presses the named button as soon as it takes presses (panels fade their buttons in).
export async function pressWhenReady(page, name, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (!(await command(page, `press ${name}`)).error) return true;
    await page.waitForTimeout(200);
  }
  return false;
}

const shoot = (page, out, name) => page.screenshot({ path: path.join(out, name), scale: 'css' });

// Median and 95th percentile of our CPU time per frame over `seconds`, with the CPU slowed
// `rate` times as a mid-range phone's.
export async function frameCost(page, context, seconds, rate) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  try {
    await page.evaluate(() => window.kindling.frameStats());
    await page.waitForTimeout(seconds * 1000);
    return await page.evaluate(() => window.kindling.frameStats());
  } finally {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await cdp.detach();
  }
}

export async function screenshotSteps(browser, base, out) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  try {
    await openGame(page, base);
    ok(await reachGamePlay(page) !== null, 'a first start reaches "GamePlay" for the screenshots');
    await page.waitForTimeout(20000);
    await shoot(page, out, 'first-minute.png');

    const preset = { IsFirstTimeStart: 1, CurrentProgressLevel: largestPicture.position, TotalEmployeeUnlocked: 10 };
    await startWith(page, base, { ...preset, CurrentStickIndex: 90 });
    const crew = await waitForState(page, 'EmployeeManager', (s) => s.EmployeeManager?.activeEmployeeCount === 10, 20);
    ok(crew !== null, 'a store preset with ten workers brings ten workers to the largest picture');
    await page.waitForTimeout(6000);
    await shoot(page, out, 'crew-of-ten.png');
    const cost = await frameCost(page, context, 10, 4);
    const ms = (v) => Number((v ?? 0).toFixed(3));
    figures.crewOfTenCpu4x = { frames: cost.frames, medianMs: ms(cost.medianMs), p95Ms: ms(cost.p95Ms),
      averageMs: ms(cost.averageMs), worstMs: ms(cost.worstMs), stepMedianMs: ms(cost.stepMedianMs), stepP95Ms: ms(cost.stepP95Ms) };
    const f = figures.crewOfTenCpu4x;
    ok(cost.frames > 0, `ten workers at 4x CPU throttling: median ${f.medianMs} ms, 95th percentile ${f.p95Ms} ms CPU per ` +
      `frame (the game step alone ${f.stepMedianMs} / ${f.stepP95Ms} ms) over ${cost.frames} frames`);

    await startWith(page, base, { ...preset, CurrentStickIndex: largestPicture.sticks - 4 });
    const end = await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui?.congratsPanel === true, 60);
    ok(end !== null, 'the crew finishes the largest picture and the level end shows its panel');
    await page.waitForTimeout(1500);
    await shoot(page, out, 'level-end.png');
    // Claimed, the panel makes way for the finished picture and its fire button.
    ok(await pressWhenReady(page, 'congratsCrossButton', 10), 'the level-end panel is claimed');
    await page.waitForTimeout(2000);
    await shoot(page, out, 'finished-picture.png');
  } finally {
    await context.close();
  }
}
