// The first minutes and the payoff at a phone upright and on its side and two desktop windows:
// the ground-tap hint keeps its place for its time before the hire hint takes it; a panel's card
// stands in the column beside the world on a wide screen, as the level's end does, and clear of
// the money and gem bars where it is short enough; the picture's outlines stand off the sand; at the fire button the box
// is whole on screen; the burning picture is in the middle with its character whole beside it.
import path from 'node:path';
import { command, ok, openGame, reachGamePlay, waitForState } from '../lib.mjs';
import { measureOutlines, outlineContrastFloor } from './outlines.mjs';
import { pressWhenReady, startWith } from './screenshots.mjs';

export const fourSizes = [[390, 844], [844, 390], [1280, 800], [1920, 1080]];
// For the README: the burning picture and a panel's card at each size.
export const fourSizeShotNames = fourSizes.flatMap(([w, h]) => [`finale-${w}x${h}.png`, `panel-${w}x${h}.png`]);
const candles = { CurrentProgressLevel: 2, CurrentStickIndex: 55, TotalEmployeeUnlocked: 3 };

const run = async (page, line) => !('error' in ((await command(page, line)) ?? {}));
const overlap = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;
const inside = (r, area, slack = 1) => !r.error && r.x >= area.x - slack && r.y >= area.y - slack &&
  r.x + r.w <= area.x + area.w + slack && r.y + r.h <= area.y + area.h + slack;
const box = (r) => (r.error ? r.error : `${Math.round(r.x)},${Math.round(r.y)} ${Math.round(r.w)}x${Math.round(r.h)}`);

async function hints(page, size, out) {
  const shown = await waitForState(page, 'GroundTapHint', (s) => s.GroundTapHint?.shown === true, 60) !== null;
  await page.screenshot({ path: path.join(out, `ground-tap-${size}.png`), scale: 'css' });
  // Played on until the first hire is affordable and its hint takes the place: the tap hint has
  // had its time by then and stands aside.
  let heldFor = 0, took = null;
  for (let i = 0; shown && i < 160 && !took; ++i) {
    await command(page, 'advance 0.5');
    const tap = (await command(page, 'state GroundTapHint')).GroundTapHint;
    const hire = (await command(page, 'state TutorialAI')).TutorialAI;
    if (hire?.hireMoreWorker) took = { tapShown: tap?.shown };
    else heldFor = Math.max(heldFor, tap?.shownFor ?? 0);
  }
  ok(shown && took !== null && !took.tapShown && heldFor >= 5.5, `${size}: the ground-tap hint shows for ${heldFor.toFixed(1)} s ` +
    `before the hire hint takes its place${took ? '' : ' (the hire hint never came)'}`);
  await page.screenshot({ path: path.join(out, `hire-hint-${size}.png`), scale: 'css' });
}

async function panel(page, size, out) {
  const opened = await pressWhenReady(page, 'settingButton', 10) &&
    await waitForState(page, 'GamePlayGui', (s) => (s.GamePlayGui?._uiStack ?? []).length > 0, 5) !== null;
  await page.waitForTimeout(600);
  const card = await command(page, 'locate settingPanelWindow');
  const close = await command(page, 'locate settingPanelCloseButton');
  const canvas = await command(page, 'screen');
  const bars = [await command(page, 'locate totalMoneyParent'), await command(page, 'locate totalCurrencyParent')];
  const column = await command(page, 'locate screenColumn');
  const wide = column.w < canvas.w * 0.75;
  // A card short enough to stand under the bars does; on a wide screen it stands in the column.
  const barsBottom = Math.max(...bars.map((b) => b.y + b.h));
  const fits = card.h <= column.y + column.h - barsBottom;
  const whole = [card, close].every((r) => inside(r, { x: 0, y: 0, w: canvas.w, h: canvas.h }));
  const clear = !fits || [card, close].every((r) => bars.every((b) => !overlap(r, b)));
  const placed = !wide || (card.x >= column.x - 1 && card.x + card.w <= column.x + column.w + 1);
  ok(opened && whole && clear && placed, `${size}: the settings card ${box(card)} and its close button ${box(close)} lie whole on the screen` +
    `${fits ? ', clear of the money and gem bars' : ' (too tall to stand under the bars)'}${wide ? `, in the column ${box(column)}` : ''}`);
  await page.screenshot({ path: path.join(out, `panel-${size}.png`), scale: 'css' });
  await command(page, 'press settingPanelCloseButton');
}

async function outlines(page, size, out) {
  const m = await measureOutlines(page);
  ok(m !== null && m.contrast >= outlineContrastFloor, `${size}: the first picture's outlines stand off the sand by ${m?.contrast?.toFixed(2)} (floor ${outlineContrastFloor})`);
  await page.screenshot({ path: path.join(out, `outlines-${size}.png`), scale: 'css' });
}

async function finale(page, base, size, out) {
  const started = await startWith(page, base, { IsFirstTimeStart: 1, ...candles, ProgressChosen: 1 });
  const ended = started && await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui?.congratsPanel === true, 120) !== null;
  await page.waitForTimeout(1500);
  const levelEnd = await command(page, 'locate congratsPanelWindow');
  const column = await command(page, 'locate screenColumn');
  const canvas = await command(page, 'screen');
  const wide = column.w < canvas.w * 0.75;
  ok(ended && (!wide || inside(levelEnd, column)), `${size}: LEVEL COMPLETE ${box(levelEnd)}${wide ? ` stands in the column ${box(column)}` : ' shows'}`);
  await page.screenshot({ path: path.join(out, `level-complete-${size}.png`), scale: 'css' });
  const offered = ended && await pressWhenReady(page, 'congratsCrossButton', 10) &&
    await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui?.fireAndSkipPanel === true, 20) !== null;
  await page.waitForTimeout(2000);  // the crew walks to its places round the picture
  const screen = { x: 0, y: 0, w: canvas.w, h: canvas.h };
  const boxAtFire = await command(page, 'locate Box');
  ok(offered && inside(boxAtFire, screen), `${size}: at the fire button the box ${box(boxAtFire)} is whole on the screen`);
  await page.screenshot({ path: path.join(out, `fire-button-${size}.png`), scale: 'css' });
  const lit = offered && await pressWhenReady(page, 'fireButton', 5) &&
    await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui?.nextLevelPanel === true, 60) !== null &&
    await run(page, 'until BurningStickCharacter.characterState == 7 60');
  await page.waitForTimeout(1000);
  const figure = await command(page, 'locate figure');
  const character = await command(page, 'locate BurningCharacter');
  const area = (await command(page, 'state CameraFit')).CameraFit?.worldArea;
  const offCentre = area && !figure.error ? Math.abs(figure.x + figure.w / 2 - (area.x + area.w / 2)) / area.w : 1;
  ok(lit && offCentre <= 0.03 && inside(character, screen) && inside(figure, screen),
    `${size}: the lit heart ${box(figure)} is in the middle of the world (${(offCentre * 100).toFixed(1)}% off), its character ${box(character)} whole on screen`);
  await page.screenshot({ path: path.join(out, `finale-${size}.png`), scale: 'css' });
}

export async function fourSizeSteps(browser, base, out) {
  for (const [w, h] of fourSizes) {
    const size = `${w}x${h}`;
    const phone = w < 1000;
    const context = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: phone ? 2 : 1, isMobile: phone, hasTouch: phone });
    const page = await context.newPage();
    try {
      await openGame(page, base);
      if (!await reachGamePlay(page)) {
        ok(false, `${size}: a first start reaches "GamePlay"`);
        continue;
      }
      await page.waitForTimeout(1000);
      await outlines(page, size, out);
      await hints(page, size, out);
      await panel(page, size, out);
      await finale(page, base, size, out);
    } finally {
      await context.close();
    }
  }
}
