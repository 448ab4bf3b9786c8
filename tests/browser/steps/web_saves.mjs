// The browser's saves: a save an earlier version left in local storage is moved to IndexedDB
// once, whole even when the first move is cut short; a full quota is told to the player while
// play goes on; and of two tabs only one plays and saves, PLAY HERE moving play between them.
import path from 'node:path';
import { tapWidget, command, firstFrameShown, moneyOf, ok, openGame, reachGamePlay, waitForState } from '../lib.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const storeState = async (page) => (await command(page, 'state'));

export async function movedSaveSteps(browser, base) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    // Same origin, no game: the page of an earlier version that saved to local storage.
    await page.goto(`${base}/manifest.webmanifest`);
    await page.evaluate(() => {
      localStorage.setItem('kindling', JSON.stringify({ format: 1, values: { OldVersionKey: { int: 7 } } }));
      localStorage.setItem('kindling.backups', '[]');
    });
    // The first move is cut short: IndexedDB refuses its write.
    await page.addInitScript(() => {
      if (sessionStorage.getItem('moveCut')) return;
      sessionStorage.setItem('moveCut', '1');
      IDBObjectStore.prototype.put = () => { throw new DOMException('cut short', 'AbortError'); };
    });
    await openGame(page, base);
    const cut = await storeState(page);
    const keptThere = await page.evaluate(() => localStorage.getItem('kindling') !== null);
    ok(cut.store?.OldVersionKey === 7 && cut.IndexedDbStore?.available === false && keptThere,
      'a move to IndexedDB cut short plays from the old save and leaves it in local storage');
    await page.reload();
    await firstFrameShown(page);
    const moved = await storeState(page);
    const left = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('kindling')));
    ok(moved.store?.OldVersionKey === 7 && moved.IndexedDbStore?.movedFromLocalStorage === 2 && left.length === 0,
      `the next start moves the old save over whole and clears local storage (moved ${moved.IndexedDbStore?.movedFromLocalStorage}, left ${left})`);
    await page.reload();
    await firstFrameShown(page);
    const again = await storeState(page);
    ok(again.store?.OldVersionKey === 7 && again.IndexedDbStore?.movedFromLocalStorage === 0, 'and only once');
  } finally {
    await context.close();
  }
}

// The browser has no room left for the origin: saves are refused, the player is told, play
// goes on; with room again the next save commits and the notice goes. (The DevTools quota
// override does not refuse writes reliably in this Chromium, so IndexedDB is made to refuse
// them as a full disk does.)
export async function quotaSteps(browser, base) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    await openGame(page, base);
    if (!(await reachGamePlay(page))) return ok(false, 'the quota test reaches "GamePlay"');
    await page.evaluate(() => {
      window.roomyPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = () => { throw new DOMException('no room', 'QuotaExceededError'); };
    });
    const told = await waitForState(page, 'SaveProblemNotice', (s) => s.SaveProblemNotice?.shown, 15);
    const money = moneyOf(await command(page, 'state GameManager'));
    const grows = await waitForState(page, 'GameManager', (s) => moneyOf(s) > money, 30);
    const failed = (await command(page, 'state IndexedDbStore')).IndexedDbStore;
    ok(told !== null && grows !== null && failed.quotaFull,
      `a full quota shows "${told?.SaveProblemNotice?.text}" and play goes on (${failed.failed} saves refused)`);
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.roomyPut; });
    const cleared = await waitForState(page, 'SaveProblemNotice', (s) => s.SaveProblemNotice?.shown === false, 15);
    ok(cleared !== null, 'with room again the next save commits and the notice goes');
  } finally {
    await context.close();
  }
}

const saveCounts = async (page) => (await command(page, 'state IndexedDbStore')).IndexedDbStore;

// Two tabs of one game, with the browser's Web Locks or (`locks` false) without them.
export async function tabSteps(browser, base, out, locks = true) {
  const how = locks ? 'Web Locks' : 'no Web Locks';
  const context = await browser.newContext(phone);
  try {
    if (!locks) await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
    const first = await context.newPage();
    await openGame(first, base);
    if (!(await reachGamePlay(first))) return ok(false, `two tabs (${how}): the first reaches "GamePlay"`);
    // Money to carry over, so the handover shows.
    await waitForState(first, 'GameManager', (s) => moneyOf(s) > 0, 60);
    const second = await context.newPage();
    await openGame(second, base);
    const waiting = await command(second, 'state');
    if (locks) await second.screenshot({ path: path.join(out, 'other-tab.png') });
    const before = await saveCounts(first);
    await second.waitForTimeout(6000);  // more than the save timer's 5 s
    const [firstLater, secondLater] = [await saveCounts(first), await saveCounts(second)];
    ok(waiting.scene === 'OtherTab' && waiting.OtherTabNotice?.text === 'Kindling is open in another tab' &&
      secondLater.requested === 0 && firstLater.committed > before.committed,
    `${how}: a second tab shows "${waiting.OtherTabNotice?.text}" and saves nothing while the first plays and saves ` +
      `(scene ${waiting.scene}; saves ${before.committed} -> ${firstLater.committed} and ${secondLater.requested})`);

    const reloaded = second.waitForEvent('framenavigated');
    await tapWidget(second, 'playHereButton');
    await reloaded;
    await firstFrameShown(second);
    const took = await command(second, 'state');
    const stopped = await command(first, 'state');
    ok(stopped.scene === 'OtherTab' && took.scene !== 'OtherTab' && took.store?.TotalMoney === stopped.store?.TotalMoney,
      `${how}: PLAY HERE moves play, from the money the stopped tab had (${stopped.store?.TotalMoney} -> ${took.store?.TotalMoney})`);
    const playing = await reachGamePlay(second);
    const stoppedSaves = stopped.IndexedDbStore.requested;
    await first.waitForTimeout(6000);
    ok(playing !== null && (await saveCounts(first)).requested === stoppedSaves && (await saveCounts(second)).committed > 0,
      `${how}: the tab that took over plays and saves, the other saves nothing more`);
  } finally {
    await context.close();
  }
}

// Once a first picture is finished the page asks the browser to keep its saves; the settings
// show the answer, and where it is no, point to the export. Both answers, through the
// persistent-storage permission.
export async function persistSteps(browser, base, out) {
  for (const setting of ['granted', 'denied']) {
    const context = await browser.newContext(phone);
    try {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      const { targetInfo } = await cdp.send('Target.getTargetInfo');
      await cdp.send('Browser.setPermission', {
        origin: base, permission: { name: 'persistent-storage' }, setting, browserContextId: targetInfo.browserContextId,
      });
      await openGame(page, base);
      if (!(await reachGamePlay(page))) return ok(false, 'the storage test reaches "GamePlay"');
      const before = (await command(page, 'state SaveSafety')).SaveSafety;
      // A finished picture, as the statistics count it (the statistics' own count goes over it
      // at the next save, so until it was seen).
      const kept = setting === 'granted';
      let after = null;
      for (let i = 0; i < 5 && !after; ++i) {
        await command(page, 'store set-int StatisticsPicturesSticks 1');
        after = await waitForState(page, 'SaveSafety', (s) => s.SaveSafety?.asked && s.SaveSafety.kept === kept, 2);
      }
      await tapWidget(page, 'settingButton');
      await tapWidget(page, 'settingsMoreButton');
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(out, `settings-storage-${setting}.png`) });
      ok(!before.asked && after !== null,
        `storage ${setting}: asked only after a finished picture, the settings say "${after?.SaveSafety?.text}"`);
    } finally {
      await context.close();
    }
  }
}

const notificationsOf = (worker) => worker.evaluate(async () =>
  (await self.registration.getNotifications()).map((n) => `${n.title}: ${n.body}`));

// With the game closed, a periodic background sync (fired through the DevTools protocol) shows
// the reminder that came due from the schedule the game kept.
export async function reminderSteps(browser, base) {
  const context = await browser.newContext(phone);
  try {
    await context.grantPermissions(['notifications'], { origin: base });
    const page = await context.newPage();
    await openGame(page, base);
    await page.evaluate(() => window.kindling.offlineReady);
    if (!(await reachGamePlay(page))) return ok(false, 'the reminder test reaches "GamePlay"');
    const pending = (await command(page, 'state NotificationScript')).NotificationScript.pending;
    // Closed as a player closes it, its last schedule written on the way out.
    const closed = page.waitForEvent('close');
    await page.close({ runBeforeUnload: true });
    await closed;
    const worker = context.serviceWorkers()[0] ?? await context.waitForEvent('serviceworker');
    // The first reminder made due now, as days passing would.
    const due = await worker.evaluate(async () => {
      const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
      const db = await request(indexedDB.open('kindling', 1));
      const items = db.transaction('items', 'readwrite').objectStore('items');
      const list = JSON.parse(await request(items.get('kindling.reminders')));
      list[0].due = Date.now() - 1000;
      await request(items.put(JSON.stringify(list), 'kindling.reminders'));
      db.close();
      return list[0].text;
    });
    const blank = await context.newPage();
    const cdp = await context.newCDPSession(blank);
    const registration = new Promise((resolve) => cdp.on('ServiceWorker.workerRegistrationUpdated',
      (e) => { const r = e.registrations.find((x) => x.scopeURL.startsWith(base)); if (r) resolve(r.registrationId); }));
    await cdp.send('ServiceWorker.enable');
    const registrationId = await registration;
    let shown = [];
    // The browser may be slow to wake the worker: the sync is fired again now and then.
    for (let i = 0; i < 60 && shown.length === 0; ++i) {
      if (i % 20 === 0) await cdp.send('ServiceWorker.dispatchPeriodicSyncEvent', { origin: base, registrationId, tag: 'kindling-reminders' });
      await blank.waitForTimeout(250);
      shown = await notificationsOf(worker);
    }
    ok(pending.length > 0 && shown.length === 1 && shown[0] === `Kindling: ${due}`,
      `a periodic sync with the game closed shows the due reminder (${JSON.stringify(shown)}; ${pending.length} were pending)`);
  } finally {
    await context.close();
  }
}
