// What the page reports and asks: the events it records, the campaign of the address it was
// opened with, the rating prompt's two panels (the rate button opens the store in a new tab),
// and reminders, for which the browser's permission is asked only from the settings switch,
// never at the first load.
import path from 'node:path';
import { command, ok, openGame, reachGamePlay, tapWidget, waitForState } from '../lib.mjs';

const topPanel = (s) => s?.GamePlayGui?._uiStack?.at(-1) ?? null;
const rating = async (page) => (await command(page, 'state RateUsManager')).RateUsManager ?? {};
const reminders = async (page) => (await command(page, 'state NotificationScript')).NotificationScript ?? {};

// Four level-ups in the game's own time; the fourth, at player level 3, asks the rating question
// five seconds later.
async function levelUpToTheRatingQuestion(page) {
  for (let i = 0; i < 4; ++i) {
    await command(page, 'until HudScript.levelButton == 1 60');
    await command(page, 'press levelButton');
    await command(page, 'advance 2.1');
    await command(page, 'press btnCloseLevelUp');
    // From player level 2 a level-up may bring an interstitial, which freezes the game: watch it out.
    await command(page, 'advance 0.5');
    await command(page, 'ad complete');
  }
  await command(page, 'advance 5.2');
}

export async function telemetrySteps(browser, base, out) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  // Counts every request for notification permission the page makes.
  await context.addInitScript(() => {
    window.__notificationAsks = 0;
    if (typeof Notification !== 'undefined') {
      const ask = Notification.requestPermission.bind(Notification);
      Notification.requestPermission = (...args) => {
        window.__notificationAsks += 1;
        return ask(...args);
      };
    }
  });
  const page = await context.newPage();
  try {
    // Opened from a campaign's link.
    await openGame(page, `${base}/?utm_source=news&utm_campaign=winter%20sale&other=x`);
    await reachGamePlay(page);
    const campaign = (await command(page, 'state AttributionIntegration')).AttributionIntegration?.campaign;
    ok(campaign === 'utm_source=news&utm_campaign=winter%20sale', `attribution reads the page's campaign (${campaign})`);
    const events = (await command(page, 'state AnalyticEvents')).AnalyticEvents?.events ?? [];
    const names = events.map((e) => e.name);
    ok(names[0] === 'app_launch' && names[1] === 'app_install' && names.includes('log_scene_join_getEvent'),
      `a first visit records its start events (${names.join(', ')})`);
    ok(await page.evaluate(() => window.__notificationAsks === 0), 'the first load does not ask for permission to notify');

    await levelUpToTheRatingQuestion(page);
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(out, 'rate-like-panel.png') });
    ok((await rating(page)).likeGamePanel === true, 'the fourth level-up asks whether the player likes the game');
    const liked = await tapWidget(page, 'likeYesButton');
    await command(page, 'advance 1.1');
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(out, 'rate-us-panel.png') });
    const asked = await rating(page);
    ok(liked && asked.rateUsPanel === true && asked.IsGameAlreadyLiked === 1, 'a tap on YES! brings the rate question a second later');
    const tab = context.waitForEvent('page', { timeout: 5000 }).catch(() => null);
    await tapWidget(page, 'rateNowButton');
    const opened = await tab;
    const rated = await rating(page);
    ok(opened !== null && rated.opened && rated.IsGameAlreadyRated === 1,
      `a tap on RATE NOW opens the store address in a new tab (${opened ? opened.url() : 'no tab'})`);
    if (opened) await opened.close();

    const settings = await tapWidget(page, 'settingButton') &&
      (await waitForState(page, 'GamePlayGui', (s) => topPanel(s) === 'settingPanel', 5)) !== null;
    ok(settings && (await reminders(page)).remindersShown === false, 'reminders are off until the player allows them');
    await page.waitForTimeout(600);  // the panel has settled where the tap goes
    await tapWidget(page, 'remindersButton');
    const asks = await page.waitForFunction(() => window.__notificationAsks > 0, null, { timeout: 3000 })
      .then(() => page.evaluate(() => window.__notificationAsks)).catch(() => 0);
    ok(asks === 1, `turning reminders on asks the browser once (${asks})`);
    await context.grantPermissions(['notifications'], { origin: base });
    const on = await waitForState(page, 'NotificationScript', (s) => s.NotificationScript?.remindersShown === true, 5);
    await page.screenshot({ path: path.join(out, 'settings-reminders.png') });
    ok(on !== null && on.NotificationScript.pending.length === 7,
      'once allowed the switch shows ON, with the seven reminders of the coming days scheduled');
  } finally {
    await context.close();
  }
}
