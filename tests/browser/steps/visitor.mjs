// The VIP visitor through touches: it walks in and waves, a touch where the page locates it
// opens its panel, and the plain claim pays once and sends it off.
import path from 'node:path';
import { command, ok, tapWidget, waitForState } from '../lib.mjs';

const shoot = (page, out, name) => page.screenshot({ path: path.join(out, name), scale: 'css' });

export async function visitorSteps(page, out) {
  const waitForWave = async () => !('error' in (await command(page, 'until VipPanel.visitor.waving == 1 120')));
  const waving = await waitForWave();
  ok(waving, 'the VIP visitor walks in and waves');
  if (!waving) return;
  await page.waitForTimeout(300);
  await shoot(page, out, 'visitor.png');

  // A slow shot may outlast its stay: then the next visit is the one touched.
  if (!(await waitForWave())) return;
  const box = await page.evaluate(() => window.kindling.locate('VipCharacter1'));
  ok(!box.error && box.w > 10 && box.h > 10, `the page locates the visitor (${JSON.stringify(box)})`);
  if (box.error) return;
  await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h / 2);
  const open = await waitForState(page, 'VipPanel', (s) => s.VipPanel.open === true, 5);
  ok(open !== null, 'a touch on the visitor opens its panel');
  if (!open) return;
  await page.waitForTimeout(300);
  await shoot(page, out, 'visitor-panel.png');

  const paidBefore = open.VipPanel.paid;
  const paid = (await tapWidget(page, 'vipClaimButton')) &&
    (await waitForState(page, 'VipPanel', (s) => s.VipPanel.open === false && s.VipPanel.visitor.moveToExit, 5));
  ok(Boolean(paid) && paid.VipPanel.paid === paidBefore + 1,
    `the claim (${open.VipPanel.plainRewardText}) pays once and sends the visitor off`);
}
