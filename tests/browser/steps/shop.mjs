// The shop through touches: it opens, a booster beyond the gems opens the not-enough-gems
// panel, and after that the shop opens again and closes.
import path from 'node:path';
import { command, ok, tapWidget, waitForState } from '../lib.mjs';

const topPanel = (s) => s?.GamePlayGui?._uiStack?.at(-1) ?? null;
const tapAndWait = async (page, name, predicate) =>
  (await tapWidget(page, name)) && (await waitForState(page, 'GamePlayGui', predicate, 5)) !== null;

export async function shopSteps(page, out) {
  const opened = await tapAndWait(page, 'shopButton', (s) => topPanel(s) === 'shopPanel');
  const boosters = (await command(page, 'state BoosterManager')).BoosterManager;
  ok(opened, 'a tap on the shop button opens the shop');
  if (!opened) return;
  await page.screenshot({ path: path.join(out, 'shop.png') });
  const gems = (await command(page, 'state GameManager')).GameManager.totalDiamonds;
  // The x5 booster costs 1000 gems, more than a short game has.
  const short = await tapAndWait(page, 'boosterButton5', (s) => topPanel(s) === 'notEnoughCash');
  const after = (await command(page, 'state GameManager')).GameManager.totalDiamonds;
  ok(short && after === gems && boosters?.currentBoosterSpeed === 1,
    `a tap on a booster beyond the gems (${gems}) opens the not-enough-gems panel and takes nothing`);
  const closed = await tapAndWait(page, 'notEnoughCashCloseButton', (s) => topPanel(s) === null);
  const again = closed && (await tapAndWait(page, 'shopButton', (s) => topPanel(s) === 'shopPanel'));
  const shut = again && (await tapAndWait(page, 'shopPanelCloseButton', (s) => topPanel(s) === null));
  ok(shut, 'the shop opens again after the not-enough-gems panel and closes with its button');
}
