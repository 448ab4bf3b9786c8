// The renderer's showcase scene: touches on its buttons and the CPU time of ten busy workers.
import path from 'node:path';
import { command, figures, ok, openGame, tapWidget, waitForState } from '../lib.mjs';

export async function showcaseSteps(page, base, out) {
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
