// The browser process killed outright (as an out-of-memory kill or a phone dropping the tab
// does), ten times at random moments, each 1 s after a save was reported done: the restarted
// game starts from at least that save. The test starts Chromium itself on a profile of its
// own, since only then is there a process to kill.
// Run alone for the figure: node tests/browser/steps/kills.mjs build-web/site [ROUNDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { figures, launchOwnChromium, ok, openGame, reachGamePlay, serve } from '../lib.mjs';

// What the store has reported saved: the committed record in IndexedDB, or where a build keeps
// none, the local-storage item it wrote.
const savedText = (page) => page.evaluate(async () => {
  const fromDatabase = await new Promise((resolve) => {
    const open = indexedDB.open('kindling');
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('items')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('items').objectStore('items').get('kindling');
      get.onsuccess = () => { db.close(); resolve(get.result ?? null); };
      get.onerror = () => { db.close(); resolve(null); };
    };
  });
  return fromDatabase ?? localStorage.getItem('kindling');
});

// Money as one number, and the sticks laid counted over the pictures (a picture holds fewer
// than a million).
function progressOf(values) {
  const money = (() => {
    try {
      const m = JSON.parse(values.TotalMoney);
      return m.value * 1000 ** m.moneyPrefix;
    } catch {
      return 0;
    }
  })();
  return { money, sticks: (values.CurrentProgressLevel ?? 0) * 1e6 + (values.CurrentStickIndex ?? 0) };
}

const plain = (snapshot) => Object.fromEntries(Object.entries(snapshot?.values ?? {})
  .map(([k, v]) => [k, v.int ?? v.float ?? v.text]));

const savedProgress = async (page) => {
  const text = await savedText(page);
  return text ? progressOf(plain(JSON.parse(text))) : null;
};

export async function killSteps(base, rounds = 10) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kindling-kills-'));
  const lost = { money: 0, sticks: 0, rounds: 0, worstMoney: 0, worstSticks: 0 };
  let failed = 0;
  try {
    for (let round = 0; round <= rounds; ++round) {
      const chromium = await launchOwnChromium(profile);
      try {
        const page = await chromium.page();
        await openGame(page, base);
        if (round > 0) {
          const loaded = progressOf((await page.evaluate(() => window.kindling.command('state'))).store ?? {});
          const moneyLost = Math.max(0, lost.saved.money - loaded.money);
          const sticksLost = Math.max(0, lost.saved.sticks - loaded.sticks);
          lost.money += moneyLost;
          lost.sticks += sticksLost;
          lost.worstMoney = Math.max(lost.worstMoney, moneyLost);
          lost.worstSticks = Math.max(lost.worstSticks, sticksLost);
          lost.rounds += 1;
          lost.lastLoaded = loaded;
          if (moneyLost > 0 || sticksLost > 0) failed += 1;
        }
        if (round === rounds) break;
        if (!(await reachGamePlay(page))) throw new Error('the game did not reach "GamePlay"');
        // The first round plays until a laid stick is saved: a restarted worker walks from its
        // start again, so rounds of a few seconds alone might never lay one, and progress that
        // never grew would pass without showing anything.
        if (round === 0) {
          const end = Date.now() + 90000;
          while (((await savedProgress(page))?.sticks ?? 0) === 0 && Date.now() < end) await page.waitForTimeout(250);
        }
        // A random moment of play, then the first save reported done after it.
        await page.waitForTimeout(1000 + Math.floor(Math.random() * 6000));
        const before = await savedText(page);
        const end = Date.now() + 20000;
        let text = before;
        while (text === before && Date.now() < end) {
          await page.waitForTimeout(50);
          text = await savedText(page);
        }
        lost.saved = progressOf(plain(JSON.parse(text)));
        await page.waitForTimeout(1000);
      } finally {
        chromium.kill();
      }
    }
  } catch (e) {
    ok(false, `the kill rounds ran (${e.message})`);
    return lost;
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
  figures.kills = lost;
  // Progress that never grew would pass without showing anything.
  ok(failed === 0 && lost.rounds === rounds && lost.lastLoaded?.sticks > 0,
    `${lost.rounds} kills of the browser 1 s after a save was reported done lose nothing of that save ` +
    `(${failed} rounds lost some: ${lost.money.toFixed(0)} coins and ${lost.sticks} sticks in all; ${lost.lastLoaded?.sticks % 1e6} sticks laid at the end)`);
  return lost;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const server = await serve(path.resolve(process.argv[2] ?? 'build-web/site'));
  try {
    const lost = await killSteps(`http://127.0.0.1:${server.address().port}`, Number(process.argv[3] ?? 10));
    console.log(`per kill: ${(lost.money / Math.max(1, lost.rounds)).toFixed(1)} coins, ` +
      `${(lost.sticks / Math.max(1, lost.rounds)).toFixed(2)} sticks; worst ${lost.worstMoney.toFixed(0)} coins, ${lost.worstSticks} sticks`);
  } finally {
    server.close();
  }
}
