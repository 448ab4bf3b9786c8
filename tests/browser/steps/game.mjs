// The real game in the page: reach "GamePlay", see the money grow, buy an upgrade with a
// touch, reload and keep the progress.
import path from 'node:path';
import { command, firstFrameShown, moneyOf, ok, reachGamePlay, skip, tapWidget, waitForState } from '../lib.mjs';

export const gameStepNames = ['the page reaches "GamePlay"', 'a worker lays sticks and the money grows',
  'a tap on an affordable upgrade buys it', 'a reload keeps the progress'];

export async function gameSteps(page, out) {
  const reached = await reachGamePlay(page);
  ok(reached !== null, 'the page reaches "GamePlay" through the loading screen');
  if (!reached) return;
  await page.screenshot({ path: path.join(out, 'gameplay.png') });

  const before = moneyOf(await command(page, 'state GameManager'));
  const grown = await waitForState(page, 'GameManager', (s) => moneyOf(s) > before, 30);
  ok(grown !== null, `a worker lays sticks and the money grows (from ${before})`);

  const upgrades = [['farmerEarningButton', 'earningIndex'], ['farmerSpeedButton', 'speedIndex'], ['farmerCountButton', 'countIndex']];
  let bought = null;
  // Wait until one of the upgrades is affordable, then buy it with a real touch.
  const affordable = await waitForState(page, 'GameManager', (s) => {
    const gm = s.GameManager;
    return gm && moneyOf(s) >= gm.currentEarningUpgradePrice.full;
  }, 60);
  if (affordable) {
    const [name, field] = upgrades[0];
    const index = affordable.GameManager[field];
    if (await tapWidget(page, name)) {
      bought = await waitForState(page, 'GameManager', (s) => s.GameManager[field] > index, 5);
      ok(bought !== null, `a tap on the affordable ${name} buys it (${field} ${index} -> ${bought?.GameManager?.[field]})`);
    } else {
      ok(false, `there is a widget called ${name} to tap`);
    }
  } else {
    ok(false, 'an upgrade becomes affordable within a minute');
  }
  await page.screenshot({ path: path.join(out, 'gameplay-upgraded.png') });

  const kept = await command(page, 'state GameManager');
  await page.reload();
  await firstFrameShown(page);
  const again = await waitForState(page, 'GameManager', (s) => s.GameManager && s.GameManager.earningIndex !== undefined, 90);
  ok(again !== null && again.GameManager.earningIndex === kept.GameManager.earningIndex &&
     moneyOf(again) >= moneyOf(kept) * 0.5,
  `a reload keeps the progress (upgrade ${kept.GameManager.earningIndex}, money ${moneyOf(kept)} -> ${moneyOf(again)})`);
}

export function skipGameSteps(why) {
  for (const step of gameStepNames) skip(step, why);
}
