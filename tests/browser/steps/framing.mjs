// The picture on screen: whole and big in the world area at every size, its box beside it
// (through `locate figure` and `locate Box`), faint outlines on the empty slots, and a mouse that buys an upgrade in a wide
// desktop window where the canvas is a column in the middle of the page.
import path from 'node:path';
import { command, moneyOf, ok, openGame, reachGamePlay, waitForState } from '../lib.mjs';

const sizes = [[360, 740], [390, 844], [430, 932], [820, 1180], [450, 800], [1280, 800], [844, 390]];

const inside = (r, area, slack = 1) => !r.error && r.x >= area.x - slack && r.y >= area.y - slack &&
  r.x + r.w <= area.x + area.w + slack && r.y + r.h <= area.y + area.h + slack;

// The figure's and the match box's boxes and the world area, all in the canvas's pixels from
// its top left: both whole in the area, the figure filling its share.
async function framing(page) {
  const figure = await command(page, 'locate figure');
  const box = await command(page, 'locate Box');
  const area = (await command(page, 'state CameraFit')).CameraFit?.worldArea;
  if (figure.error || !area) return { fits: false, share: 0, figure, area };
  const fits = inside(figure, area) && inside(box, area);
  return { fits, share: Math.max(figure.w / area.w, figure.h / area.h), figure, box, area };
}

// The canvas's colour at a canvas pixel (the page keeps its drawing buffer).
const pixel = (page, x, y) => page.evaluate(([px, py]) => {
  const canvas = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const ctx = copy.getContext('2d');
  ctx.drawImage(canvas, 0, 0);
  return Array.from(ctx.getImageData(Math.round(px), Math.round(py), 1, 1).data);
}, [x, y]);

export async function framingSteps(page, out) {
  if (!await reachGamePlay(page)) return ok(false, 'the page is in "GamePlay" for the framing checks');
  await page.waitForTimeout(3000);  // after a reload the box drops in and opens its tray
  const original = page.viewportSize();
  for (const [w, h] of sizes) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(800);
    const f = await framing(page);
    ok(f.fits && f.share >= 0.6, `at ${w}x${h} the whole figure and its box lie in the world area, the figure filling ${(f.share * 100).toFixed(0)}% of it (figure ${JSON.stringify(f.figure)}, box ${JSON.stringify(f.box)}, area ${JSON.stringify(f.area)})`);
    if (w === 390) await page.screenshot({ path: path.join(out, 'framing-390x844.png') });
  }
  await page.setViewportSize(original);
  await page.waitForTimeout(1500);  // a few frames at the restored size, however slow the machine

  // The last slot is laid last: at this point it is empty, so its outline shows.
  const ghosts = (await command(page, 'state FigureGhosts')).FigureGhosts;
  const last = ghosts ? ghosts.slots - 1 : -1;
  const at = await command(page, `locate Ghost-${last}`);
  const figure = await command(page, 'locate figure');
  let outlined = false;
  if (ghosts && !at.error && !figure.error) {
    // Against the bare ground just under the picture.
    const ghost = await pixel(page, at.x + at.w / 2, at.y + at.h / 2);
    const ground = await pixel(page, figure.x + figure.w / 2, figure.y + figure.h + 6);
    outlined = ghost.slice(0, 3).reduce((sum, c, i) => sum + Math.abs(c - ground[i]), 0) > 30;
  }
  ok(ghosts?.shown > 0 && outlined, `empty slots show their outline (${ghosts?.shown} of ${ghosts?.slots} shown, the last one drawn over the ground)`);
}

// A desktop browser window: no touch, the whole window, the world beside the panels.
export async function mouseSteps(browser, base, out) {
  const wide = await browser.newContext({ viewport: { width: 1920, height: 1080 } });
  try {
    const page = await wide.newPage();
    await openGame(page, base);
    if (await reachGamePlay(page)) {
      await page.waitForTimeout(3000);
      const canvas = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width);
      const shape = (await command(page, 'state ScreenOrientation')).ScreenOrientation;
      const f = await framing(page);
      ok(canvas === 1920 && shape?.landscape === true && f.fits,
        `a 1920x1080 window is used whole (canvas ${canvas} wide, landscape ${shape?.landscape}), the picture in the world beside the panels`);
      await page.screenshot({ path: path.join(out, 'desktop-1920x1080.png') });
    } else {
      ok(false, 'the 1920x1080 window reaches "GamePlay"');
    }
  } finally {
    await wide.close();
  }
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  try {
    await openGame(page, base);
    if (!await reachGamePlay(page)) return ok(false, 'the 1280x800 window reaches "GamePlay"');
    await page.waitForTimeout(3000);  // the box drops in and opens its tray
    const canvas = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width);
    ok(canvas === 1280, `a 1280x800 window is used whole (canvas ${canvas} wide)`);
    const f = await framing(page);
    ok(f.fits && f.share >= 0.6, `in a 1280x800 window the figure and its box lie in the world area, the figure filling ${(f.share * 100).toFixed(0)}% of it (figure ${JSON.stringify(f.figure)}, box ${JSON.stringify(f.box)}, area ${JSON.stringify(f.area)})`);
    const affordable = await waitForState(page, 'GameManager', (s) => moneyOf(s) >= s.GameManager?.currentEarningUpgradePrice?.full, 60);
    const button = await page.evaluate(() => window.kindling.locate('farmerEarningButton'));
    let bought = null;
    if (affordable && !button.error) {
      const index = affordable.GameManager.earningIndex;
      await page.mouse.click(button.x + button.w / 2, button.y + button.h / 2);
      bought = await waitForState(page, 'GameManager', (s) => s.GameManager.earningIndex > index, 5);
    }
    ok(bought !== null, `a mouse click on the affordable upgrade in a 1280x800 window buys it (button at ${Math.round(button.x)}, ${Math.round(button.y)})`);
    await page.screenshot({ path: path.join(out, 'desktop-1280x800.png') });
  } finally {
    await context.close();
  }
}
