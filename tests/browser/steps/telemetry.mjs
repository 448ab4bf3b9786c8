// What the page reports and asks: the events it records, the campaign of the address it was
// opened with, the rating prompt (not shown while no store address is configured),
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

    // The shipped configuration has no store address yet: a rating that cannot be given is not asked for.
    await levelUpToTheRatingQuestion(page);
    const unasked = await rating(page);
    ok(unasked.likeGamePanel === false && unasked.rateUsPanel === false,
      'with no store address the fourth level-up asks nothing about rating');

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
