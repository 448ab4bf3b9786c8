// Sound in the shipped game: the music loops and a worker is heard taking and laying sticks,
// through the page's Web Audio.
import { command, moneyOf, ok, waitForState } from '../lib.mjs';

const mixerOf = async (page) => (await command(page, 'state AudioMixer')).AudioMixer ?? {};

export async function soundSteps(page) {
  const before = await mixerOf(page);
  ok(before.music === 'music', `the music loops in "GamePlay" (music "${before.music}")`);
  const money = moneyOf(await command(page, 'state GameManager'));
  const laid = await waitForState(page, 'GameManager', (s) => moneyOf(s) > money, 30);
  const after = await mixerOf(page);
  ok(laid !== null && after.played > before.played,
    `one-shots play while a worker lays sticks (played ${before.played} -> ${after.played})`);
  const context = await page.evaluate(() => globalThis.kindlingAudio?.ctx?.state ?? 'none');
  ok(context === 'running', `the page's audio context runs (${context})`);
}
