// The fire: the picture is finished through the protocol (its level-end window leaving the
// picture in view), the gems are claimed, a touch on the fire button sends the character in,
// the picture burns on the screen, and the character stays on it.
import path from 'node:path';
import { command, figures, ok, tapWidget, waitForState } from '../lib.mjs';

const run = async (page, line) => !('error' in ((await command(page, line)) ?? {}));

const overlap = (a, b) => a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 && b.y < a.y + a.h - 0.5;

// With the level-end window open the finished picture shows whole on the canvas, clear of the
// window, the picture's name and the corner buttons.
async function levelEndFraming(page) {
  const figure = await command(page, 'locate figure');
  const canvas = await command(page, 'screen');  // the size locate measures in
  const covering = [];
  for (const name of ['congratsPanelWindow', 'pictureProgress', 'settingButton', 'shopButton']) {
    const widget = await command(page, `locate ${name}`);
    if (widget.error || overlap(figure, widget)) covering.push(name);
  }
  const onCanvas = !figure.error && figure.x >= -1 && figure.y >= -1 && figure.x + figure.w <= canvas.w + 1 && figure.y + figure.h <= canvas.h + 1;
  ok(onCanvas && covering.length === 0, `with the level-end window open the finished picture ${JSON.stringify(figure)} lies whole on the canvas${covering.length ? `, but under ${covering.join(', ')}` : ', clear of the window, the name and the corner buttons'}`);
}

export async function fireSteps(page, out) {
  const complete = await run(page, 'until GamePlayGui.congratsPanel == 1 1200') && await run(page, 'advance 2.1');
  if (complete) await levelEndFraming(page);
  const finished = complete && await run(page, 'press congratsCrossButton') && await run(page, 'advance 1.1');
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
  // Its job done, the character walks back to where it struck the match and watches, on screen.
  // It has lit the picture (isExite), waits 2 s, walks back (state 6) and stands still (7).
  const back = await run(page, 'until BurningStickCharacter.isExite == 1 60') && await run(page, 'advance 2.1') &&
    await run(page, 'until BurningStickCharacter.characterState == 7 60');
  const character = await command(page, 'locate BurningCharacter');
  const canvas = await command(page, 'screen');
  ok(back && !character.error && character.x >= -1 && character.y >= -1 && character.x + character.w <= canvas.w + 1 &&
     character.y + character.h <= canvas.h + 1, `the fire's character ends on screen (${JSON.stringify(character)})`);
}
