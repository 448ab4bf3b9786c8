// The finale of each lit kind at phone size: the last piece laid by a store preset, the gems
// claimed, a touch on the fire button; the picture burns (the largest one, with ten workers,
// measured), the candles are lit or the rockets fly, and the next-level button leads on.
import path from 'node:path';
import { command, figures, ok, tapWidget, waitForState } from '../lib.mjs';
import { frameCost, largestPicture, pressWhenReady, startWith } from './screenshots.mjs';

// In order of level position and crew: a preset that set progress back would be taken for a
// damaged store and answered with the backup offer.
const kinds = [
  { name: 'candles', position: 2, pieces: 56, workers: 3 },
  { name: 'rockets', position: 13, pieces: 114, workers: 3 },
  { name: 'sticks', position: largestPicture.position, pieces: largestPicture.sticks, workers: 10 },
];

export const finaleShotNames = kinds.map((k) => `fire-${k.name}.png`);

export async function finaleKindSteps(browser, base, out) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  try {
    for (const kind of kinds) {
      // Each preset is a game of the test's choosing, as a restore is: a position set back
      // behind the last kind's backup is no damage then.
      await startWith(page, base, { IsFirstTimeStart: 1, CurrentProgressLevel: kind.position,
        TotalEmployeeUnlocked: kind.workers, CurrentStickIndex: kind.pieces - 1, ProgressChosen: 1 });
      const ended = await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui?.congratsPanel === true, 120) !== null &&
        await pressWhenReady(page, 'congratsCrossButton', 10);
      // The fire button comes a second of game time after the claim, later on a slow page.
      const offered = ended && await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui?.fireAndSkipPanel === true, 20) !== null;
      const lit = offered && await tapWidget(page, 'fireButton') &&
        await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui?.nextLevelPanel === true, 60) !== null;
      ok(lit, `${kind.name}: the last piece, the claim and a touch on fire bring the next-level panel`);
      if (!lit) continue;
      if (kind.name === 'sticks') {
        // The 258 sticks catch fire over 13 s; ten workers dance.
        const cost = await frameCost(page, context, 5, 4);
        const ms = (v) => Number((v ?? 0).toFixed(3));
        figures.largestPictureBurningCpu4x = { frames: cost.frames, medianMs: ms(cost.medianMs), p95Ms: ms(cost.p95Ms),
          stepMedianMs: ms(cost.stepMedianMs), stepP95Ms: ms(cost.stepP95Ms) };
        const f = figures.largestPictureBurningCpu4x;
        ok(cost.frames > 0, `the largest picture burning at 4x CPU throttling: median ${f.medianMs} ms, 95th percentile ` +
          `${f.p95Ms} ms CPU per frame (the game step alone ${f.stepMedianMs} / ${f.stepP95Ms} ms)`);
      } else {
        await page.waitForTimeout(2500);
      }
      await page.screenshot({ path: path.join(out, `fire-${kind.name}.png`), scale: 'css' });
      const before = (await command(page, 'state FieldManager')).FieldManager?._levelLoadString;
      await tapWidget(page, 'nextLevelButton');
      const next = await waitForState(page, 'FieldManager',
        (s) => s.FieldManager && s.FieldManager._levelLoadString !== before, 60);
      ok(next !== null, `${kind.name}: the next-level button leads to the next picture (${before} -> ${next?.FieldManager?._levelLoadString})`);
    }
  } finally {
    await context.close();
  }
}
