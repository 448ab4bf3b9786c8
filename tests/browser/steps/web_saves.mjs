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
