// The page fetches its A/B file and remote values from `kindling-cli serve` on another origin
// (?services=URL), keeps the drawn cohort's tuning, does not download the file again, and reads
// the server's clock from the answers' Date.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { command, firstFrameShown, ok, openGame, reachGamePlay, skip, waitForState } from '../lib.mjs';

export const cliPath = () => process.env.KINDLING_CLI ?? path.resolve('build/kindling-cli');

// Starts the collector on a free port of 127.0.0.1 (with `extra` serve options); resolves with its
// address and the process.
export function startCollector(dir, extra = []) {
  const child = spawn(cliPath(), ['serve', '--port', '0', '--data', dir, ...extra], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = text.match(/serving (http:\/\/\S+)/);
      if (match) resolve({ url: match[1], child });
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`kindling-cli serve ended with ${code}`)));
  });
}

export async function servicesSteps(browser, base) {
  if (!fs.existsSync(cliPath())) {
    skip('the page fetches its A/B file from the collector', `no ${cliPath()} (build natively or set KINDLING_CLI)`);
    return;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kindling-services-'));
  fs.writeFileSync(path.join(dir, 'ab.json'), JSON.stringify({
    DefaultValues: { ab_test_users: 100 },
    ABTests: { A: { panel_size: 1, interstitial_frequency: 45 } },
  }));
  fs.writeFileSync(path.join(dir, 'remote.json'), JSON.stringify({ vip_time_stay: '4' }));
  const collector = await startCollector(dir);
  // A profile of its own: an empty store, so this is a first start.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await page.goto(`${base}/?services=${encodeURIComponent(collector.url)}`);
    await firstFrameShown(page);
    ok(await reachGamePlay(page) !== null, 'with a services address the page still reaches "GamePlay"');
    let state = await command(page, 'state');
    ok(state.ABTesting?.downloads === 1 && state.ABTesting?.drawnCase === 'A',
      `the A/B file came from the collector on another origin and drew case A (${JSON.stringify(state.ABTesting)})`);
    ok(state.Preferences?.interstitial_frequency === 45, `the drawn case tunes interstitial_frequency (${state.Preferences?.interstitial_frequency})`);
    ok(state.Preferences?.vip_time_stay === 4, `the remote value arrived (vip_time_stay ${state.Preferences?.vip_time_stay})`);
    ok(state.store?.AbTestIsSet === 1 && state.store?.hasAbTest === 1, 'the decision is stored');
    const offset = state.ForwardClock?.serverOffsetSeconds;
    ok(offset === 0, `the answers' Date reached the game from the other origin: this machine's clock, no offset (${offset})`);

    await page.reload();
    await firstFrameShown(page);
    ok(await reachGamePlay(page) !== null, 'the second start reaches "GamePlay"');
    state = await command(page, 'state');
    ok(state.ABTesting?.downloads === 0, 'the second start does not download the A/B file');
    ok(state.Preferences?.interstitial_frequency === 45, 'the cohort keeps its tuning');
  } finally {
    await context.close();
    collector.child.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Served by `kindling-cli serve --site`, the page finds its services on its own origin, and its
// events leave the device only after the player agreed on the consent question.
export async function sameOriginSteps(browser, base) {
  const collectorOf = async (page) => (await command(page, 'state AnalyticEvents')).AnalyticEvents?.collector;
  for (const agree of [true, false]) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    try {
      const page = await context.newPage();
      await openGame(page, base);
      await waitForState(page, 'AdsManager', (s) => s.AdsManager?.gdprChecking === true, 30);
      if (agree) {
        const link = (await command(page, 'state ConsentPanel')).ConsentPanel?.privacyPolicyAddress;
        const privacy = await page.evaluate((u) => fetch(u).then(async (r) => ({ status: r.status, text: await r.text() })), link);
        ok(link === `${base}/privacy.html` && privacy.status === 200 && privacy.text.includes('device secret'),
          `the consent panel links to our privacy page beside the game (${link}, ${privacy.status})`);
      }
      await command(page, `press ${agree ? 'agreeButton' : 'declineButton'}`);
      ok(await reachGamePlay(page) !== null, `${agree ? 'agreed' : 'declined'}: the page reaches "GamePlay"`);
      if (agree) {
        const ab = (await command(page, 'state ABTesting')).ABTesting;
        ok(ab?.downloads === 1, `the A/B file came from the page's own origin (${JSON.stringify(ab)})`);
        const sent = await waitForState(page, 'AnalyticEvents', (s) => s.AnalyticEvents?.collector?.stored > 0, 30);
        ok(sent !== null, `agreed: the events reach the collector on the page's origin (${JSON.stringify(sent?.AnalyticEvents?.collector)})`);
      } else {
        await page.waitForTimeout(12000);  // past the collector's 10 s batch timer
        const kept = await collectorOf(page);
        const local = (await command(page, 'state AnalyticEvents')).AnalyticEvents?.events ?? [];
        ok(kept?.address === `${base}/events` && kept?.sharing === 'refused' && kept?.lastStatus === -1 && kept?.pending === 0 && local.length > 0,
          `declined: nothing is sent or kept for sending, the events stay on the device (${JSON.stringify(kept)}, ${local.length} recorded)`);
      }
    } finally {
      await context.close();
    }
  }
}
