// Advertising on a first start: the consent question at phone size, answered by a touch, and
// one rewarded advertisement watched by touches on the level end's double-gems offer.
import path from 'node:path';
import { command, ok, openGame, reachGamePlay, tapWidget, waitForState } from '../lib.mjs';

const run = async (page, line) => !('error' in ((await command(page, line)) ?? {}));
const shoot = (page, out, name) => page.screenshot({ path: path.join(out, name), scale: 'css' });

export async function adsSteps(browser, base, out) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await openGame(page, base);
    const asked = await waitForState(page, 'AdsManager', (s) => s?.AdsManager?.gdprChecking === true, 30);
    ok(asked !== null, 'a first start asks about personalised advertising, the game frozen meanwhile');
    if (!asked) return;
    await page.waitForTimeout(300);
    await shoot(page, out, 'consent.png');
    ok(await tapWidget(page, 'declineButton'), 'a touch on the decline button');
    const declined = await waitForState(page, 'HouseAds', (s) => s?.HouseAds?.hasUserConsent === false, 10);
    ok(declined?.HouseAds?.doNotSell === true, 'declining reaches the network as declined, and the game goes on');
    if (!(await reachGamePlay(page))) return ok(false, 'the declined start reaches "GamePlay"');

    const ended = await run(page, 'until GamePlayGui.congratsPanel == 1 1200') && await run(page, 'until AdsManager._isAdLoaded == 1 30');
    ok(ended, 'the picture is finished and a rewarded advertisement is ready');
    if (!ended) return;
    const before = (await command(page, 'state GameManager')).GameManager.totalDiamonds;
    const gems = (await command(page, 'state GamePlayGui')).GamePlayGui.gemsOnLevel;
    ok(await tapWidget(page, 'congratsDoubleButton'), 'a touch on the double-gems offer');
    const showing = await waitForState(page, 'HouseAds', (s) => s?.HouseAds?.showing === 'rewarded', 10);
    ok(showing !== null, 'the offer shows a full-screen advertisement of our own');
    if (!showing) return;
    await page.waitForTimeout(1500);
    await shoot(page, out, 'house-ad.png');
    const earned = await waitForState(page, 'HouseAds', (s) => s?.HouseAds?.rewardEarned === true, 15);
    ok(earned !== null, 'watched to the end of its countdown, it earns the reward');
    ok(await tapWidget(page, 'houseAdCloseButton'), 'a touch on its close button');
    const paid = await waitForState(page, '', (s) => s?.GameManager?.totalDiamonds === before + 2 * gems, 20);
    ok(paid !== null && paid.AdsManager.rewardsPaid === 1,
       `the doubled gems are paid once (${before} + 2 x ${gems}; now ${paid?.GameManager?.totalDiamonds})`);
  } finally {
    await context.close();
  }
}
