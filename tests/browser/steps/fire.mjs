// The fire: the picture is finished through the protocol, the gems are claimed, a touch on the
// fire button sends the character in, and the picture burns on the screen.
import path from 'node:path';
import { command, figures, ok, tapWidget, waitForState } from '../lib.mjs';

const run = async (page, line) => !('error' in ((await command(page, line)) ?? {}));

export async function fireSteps(page, out) {
  const finished = await run(page, 'until GamePlayGui.congratsPanel == 1 1200') &&
    await run(page, 'advance 2.1') && await run(page, 'press congratsCrossButton') && await run(page, 'advance 1.1');
  ok(finished, 'the picture is finished and its gems claimed');
  if (!finished) return;
  const lit = (await tapWidget(page, 'fireButton')) &&
    (await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui.nextLevelPanel === true, 60)) !== null;
  ok(lit, 'a tap on the fire button lights the picture and the next-level panel comes');
  if (!lit) return;
  // The game's own work per frame while it burns, without drawing.
  const started = await page.evaluate(() => performance.now());
  await command(page, 'frames 60');
  figures.burningFrameMs = Number((((await page.evaluate(() => performance.now())) - started) / 60).toFixed(3));
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, 'fire.png') });
}
