// The picture to come must read against the ground: at each picture's start (nothing laid) the
// outline pixels of the empty slots are measured against the sand round the picture in a
// screenshot, as a luminance contrast ratio, and every picture holds a floor.
import path from 'node:path';
import { command, figures, ok } from '../lib.mjs';
import { startWith } from './screenshots.mjs';

// Chosen from the measured pictures (`figures.outlineContrast`): the stick pictures' charcoal
// outlines measure 2.3 to 4, the rocket pictures about 1.4 (a rocket's nose and fins keep their
// own colours); the pale outlines before measured 1.13 to 1.3 on twelve of the pictures.
export const outlineContrastFloor = 1.3;
const pictures = 33;  // the positions of the level order

// In the page: for each empty slot, the contrast ratio of the pixels at its middle against the
// sand's median; the picture's figure is the median over its slots (a worker walking over a
// few does not count). `screen` is the size `locate` measures in (the canvas's pixels).
export function measureOutlines(page) {
  return page.evaluate(async () => {
    const k = window.kindling;
    const ghosts = (await k.command('state FigureGhosts')).FigureGhosts;
    const figure = await k.command('locate figure');
    const screen = await k.command('screen');
    if (!ghosts || !ghosts.shown || figure.error) return null;
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(canvas, 0, 0);
    const { data, width, height } = ctx.getImageData(0, 0, copy.width, copy.height);
    const s = width / screen.w;
    const linear = (c) => { const v = c / 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
    const lum = (x, y) => {
      const i = (Math.round(y) * width + Math.round(x)) * 4;
      return 0.2126 * linear(data[i]) + 0.7152 * linear(data[i + 1]) + 0.0722 * linear(data[i + 2]);
    };
    const inside = (x, y) => x >= 0 && y >= 0 && x < width && y < height;
    const median = (values) => { const v = [...values].sort((a, b) => a - b); return v[Math.floor(v.length / 2)]; };
    // The sand: a ring a little outside the picture's box.
    const ring = [];
    const fx = figure.x * s, fy = figure.y * s, fw = figure.w * s, fh = figure.h * s;
    for (const gap of [12 * s, 20 * s]) {
      const x0 = fx - gap, y0 = fy - gap, x1 = fx + fw + gap, y1 = fy + fh + gap;
      for (let t = 0; t <= 1; t += 1 / 200) {
        for (const [x, y] of [[x0 + t * (x1 - x0), y0], [x0 + t * (x1 - x0), y1], [x0, y0 + t * (y1 - y0)], [x1, y0 + t * (y1 - y0)]]) {
          if (inside(x, y)) ring.push(lum(x, y));
        }
      }
    }
    if (ring.length === 0) return null;
    const sand = median(ring);
    const ratio = (l) => (Math.max(l, sand) + 0.05) / (Math.min(l, sand) + 0.05);
    // A slot's middle lies on its piece whatever way the piece turns (the corners of its box
    // are sand for a slanted stick): of the pixels within two screen points of it, the upper
    // quarter by contrast are its outline (past a rocket's pale nose, its darker body).
    const perSlot = [];
    for (let i = 0; i < ghosts.slots; ++i) {
      const at = await k.command(`locate Ghost-${i}`);
      if (at.error) continue;
      const cx = (at.x + at.w / 2) * s, cy = (at.y + at.h / 2) * s;
      const near = [];
      for (let dx = -2; dx <= 2; ++dx) {
        for (let dy = -2; dy <= 2; ++dy) if (inside(cx + dx * s, cy + dy * s)) near.push(ratio(lum(cx + dx * s, cy + dy * s)));
      }
      if (near.length === 0) continue;
      near.sort((a, b) => a - b);
      perSlot.push(near[Math.floor(near.length * 0.75)]);
    }
    if (perSlot.length === 0) return null;
    return { contrast: median(perSlot), slots: perSlot.length, sand };
  });
}

export async function outlineSteps(browser, base, out) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const measured = {};
  try {
    // In order of level position: a preset that set progress back would be taken for a damaged store.
    for (let position = 0; position < pictures; ++position) {
      if (!await startWith(page, base, { IsFirstTimeStart: 1, CurrentProgressLevel: position, CurrentStickIndex: 0,
        TotalEmployeeUnlocked: 1, ProgressChosen: 1 })) {
        ok(false, `picture ${position} reaches "GamePlay" for its outlines`);
        continue;
      }
      await page.waitForTimeout(1200);  // the camera fitted, before the first pieces are laid
      const name = (await command(page, 'state FieldManager')).FieldManager?._levelLoadString ?? `${position}`;
      const m = await measureOutlines(page);
      if (m === null) continue;  // a level without outlines (its pieces are not laid one by one)
      measured[name] = Number(m.contrast.toFixed(3));
      await page.screenshot({ path: path.join(out, `outlines-${position}.png`), scale: 'css' });
    }
    figures.outlineContrast = measured;
    const names = Object.keys(measured);
    const faint = names.filter((n) => measured[n] < outlineContrastFloor);
    const least = names.reduce((a, n) => (a === null || measured[n] < measured[a] ? n : a), null);
    ok(names.length >= 20 && faint.length === 0, `every picture's outlines stand off the sand at its start by a contrast of at least ` +
      `${outlineContrastFloor} (${names.length} pictures, the faintest ${least} at ${measured[least]}` +
      `${faint.length ? `; below: ${faint.map((n) => `${n} ${measured[n]}`).join(', ')}` : ''})`);
  } finally {
    await context.close();
  }
}
