// Saved settings survive a reload, and what was not saved yet is saved when the page goes.
import { command, firstFrameShown, ok, openGame } from '../lib.mjs';

export async function storeSteps(page, base) {
  await openGame(page, base);
  await command(page, 'store set-int BrowserTestSaved 41');
  await command(page, 'store save');
  await command(page, 'store set-int BrowserTestOnHide 42');
  await page.reload();
  await firstFrameShown(page);
  const store = (await command(page, 'state')).store ?? {};
  ok(store.BrowserTestSaved === 41, 'a saved setting is there after a reload');
  ok(store.BrowserTestOnHide === 42, 'leaving the page saves what was not saved yet');
  await command(page, 'store delete BrowserTestSaved');
  await command(page, 'store delete BrowserTestOnHide');
  await command(page, 'store save');
}
