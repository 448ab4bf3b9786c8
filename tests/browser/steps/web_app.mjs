// The page as a phone's web app: installable and playable offline, the device's safe area
// kept clear, a lost WebGL context survived, and buttons big enough for a finger.
import { command, firstFrameShown, moneyOf, ok, openGame, reachGamePlay, skip, waitForState } from '../lib.mjs';

// The page's own files: manifest, icons and service worker are served and well formed.
export async function installSteps(page) {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    if (!link) return null;
    const body = await (await fetch(link.href)).json();
    const icons = await Promise.all((body.icons ?? []).map(async (i) => (await fetch(new URL(i.src, link.href))).ok));
    return { ...body, iconsServed: icons.every(Boolean) && icons.length > 0 };
  });
  ok(manifest?.display === 'standalone' && manifest.iconsServed && manifest.icons.some((i) => i.sizes === '512x512'),
    `the page has an install manifest with its icons (${manifest?.icons?.length ?? 0} icons)`);
}

// After one visit the service worker holds the build: with the server gone, a reload still
// reaches "GamePlay".
export async function offlineSteps(context, server, base) {
  const page = await context.newPage();
  try {
    await openGame(page, base);
    const ready = await page.evaluate(() => window.kindling.offlineReady);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 }).catch(() => {});
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    ok(ready && controlled, 'the service worker is installed and controls the page after the first visit');
    server.offline = true;
    await page.reload();
    await firstFrameShown(page);
    const reached = await reachGamePlay(page);
    ok(reached !== null, 'with the network gone, a reload starts the game and reaches "GamePlay"');
  } finally {
    server.offline = false;
    await page.close();
  }
}

// How many colours a 64 x 128 sample of the canvas holds: a blank or cleared screen has one.
const canvasColours = (page) => page.evaluate(() => {
  const sample = document.createElement('canvas');
  sample.width = 64;
  sample.height = 128;
  const g = sample.getContext('2d');
  g.drawImage(document.getElementById('canvas'), 0, 0, 64, 128);
  const d = g.getImageData(0, 0, 64, 128).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4) seen.add(((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3));
  return seen.size;
});

// The browser takes the GPU away (as a phone does under memory pressure or a driver reset)
// and gives it back: the game goes on meanwhile and the renderer draws the same screen again.
export async function contextLossSteps(page) {
  const before = await canvasColours(page);
  const money = moneyOf(await command(page, 'state GameManager'));
  await page.evaluate(() => {
    window.loseContextForTest = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    window.loseContextForTest.loseContext();
  });
  const lost = await page.waitForFunction(() => window.kindling.renderer().losses === 1 && !window.kindling.renderer().ready,
    null, { timeout: 10000 }).then(() => true, () => false);
  const frame = (await command(page, 'state')).time?.frame ?? 0;
  await page.waitForTimeout(1000);
  const frameLater = (await command(page, 'state')).time?.frame ?? 0;
  ok(lost && frameLater > frame, `the game goes on while the WebGL context is lost (frames ${frame} -> ${frameLater})`);

  await page.evaluate(() => window.loseContextForTest.restoreContext());
  const back = await page.waitForFunction(() => window.kindling.renderer().restores === 1 && window.kindling.renderer().ready,
    null, { timeout: 10000 }).then(() => true, () => false);
  await page.waitForTimeout(1000);
  const after = await canvasColours(page);
  const moneyAfter = moneyOf(await command(page, 'state GameManager'));
  ok(back && after >= Math.min(before, 8) && after > 1,
    `a restored WebGL context draws the game again (${before} colours before, ${after} after)`);
  ok(moneyAfter >= money, `a lost context loses no progress (money ${money} -> ${moneyAfter})`);
}

// The phone's notch and home bar, as Chromium emulates them: the interface moves inside.
export async function safeAreaSteps(page, context) {
  let cdp;
  try {
    cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  } catch (e) {
    skip('the safe area reaches the game', `this Chromium cannot emulate safe-area insets: ${e.message.split('\n')[0]}`);
    return;
  }
  try {
    const fitted = await waitForState(page, 'SafeArea', (s) => (s.SafeArea?.insets?.top ?? 0) > 0, 5);
    const insets = fitted?.SafeArea?.insets;
    const ratio = await page.evaluate(() => Math.min(window.devicePixelRatio, 2));
    ok(insets && Math.abs(insets.top - 47 * ratio) < 2 && Math.abs(insets.bottom - 34 * ratio) < 2 && fitted.SafeArea.anchorMax[1] < 1,
      `the safe-area insets reach the game's safe area (top ${insets?.top}, bottom ${insets?.bottom} pixels)`);
  } finally {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} }).catch(() => {});
    await cdp.detach().catch(() => {});
  }
}

// Every button a finger can reach is at least 44 CSS pixels each way and no label spills out
// of its rectangle, at each screen size (phone landscape included), with both pages of the
// settings panel open too.
export const screenSizes = [[360, 740], [390, 844], [430, 932], [820, 1180], [450, 800], [1280, 800], [844, 390]];

async function measureScreens(page, sizes) {
  const original = page.viewportSize();
  const small = [];
  const cut = new Set();
  let checked = 0;
  try {
    for (const [width, height] of sizes) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(300);
      // The bare screen, then each page of the settings panel.
      for (const press of [null, 'settingButton', 'settingsMoreButton']) {
        if (press) await command(page, `press ${press}`);
        for (const b of await page.evaluate(() => window.kindling.buttons())) {
          checked += 1;
          if (b.width < 44 || b.height < 44) small.push(`${b.name} ${b.width.toFixed(0)}x${b.height.toFixed(0)} at ${width}x${height}`);
        }
        for (const t of await page.evaluate(() => window.kindling.cutTexts())) cut.add(`"${t}" at ${width}x${height}`);
      }
      await command(page, 'press settingPanelCloseButton');
    }
  } finally {
    await page.setViewportSize(original);
  }
  return { small, checked, cut: [...cut] };
}

export async function touchTargetSteps(page) {
  const held = await measureScreens(page, screenSizes);
  ok(held.checked > 0 && held.small.length === 0,
    `every button is at least 44 CSS pixels at ${screenSizes.length} screen sizes (${held.checked} checked` +
    `${held.small.length ? '; too small: ' + held.small.join(', ') : ''})`);
  ok(held.cut.length === 0, `no label is cut off at those sizes${held.cut.length ? ': ' + held.cut.join(', ') : ''}`);
}
