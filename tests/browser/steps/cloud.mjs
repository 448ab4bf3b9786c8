// The cloud save in the browser: the page and its services from one `kindling-cli serve --site`;
// one profile switches the cloud save on and shows a link code, a second profile joins by that
// code (as the player pastes it) and finds the first one's progress.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { command, firstFrameShown, moneyOf, ok, reachGamePlay, skip, tapWidget, waitForState } from '../lib.mjs';
import { cliPath, startCollector } from './services.mjs';

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const cloudOf = (state) => state?.CloudSave ?? {};

async function openCloudRow(page) {
  await tapWidget(page, 'settingButton');
  await waitForState(page, 'PanelPages', (s) => s.PanelPages !== undefined, 5);
  await page.waitForTimeout(300);
  await tapWidget(page, 'settingsMoreButton');
  await waitForState(page, 'PanelPages', (s) => s.PanelPages?.page === 1, 5);
}

export async function cloudSteps(browser, site, out) {
  if (!fs.existsSync(cliPath())) {
    skip('a second profile joins the cloud save by its link code', `no ${cliPath()} (build natively or set KINDLING_CLI)`);
    return;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kindling-cloud-'));
  const server = await startCollector(dir, ['--site', site]);
  const first = await browser.newContext(phone);
  const second = await browser.newContext(phone);
  try {
    // No services address: the page finds its services on the origin that served it.
    const page = `${server.url}/`;
    const one = await first.newPage();
    await one.goto(page);
    await firstFrameShown(one);
    ok(await reachGamePlay(one) !== null, 'the page served by kindling-cli serve --site reaches "GamePlay"');
    ok(cloudOf(await command(one, 'state CloudSave')).on === false, 'the cloud save is off until the player switches it on');
    const earned = await waitForState(one, 'GameManager', (s) => moneyOf(s) > 0, 60);
    await openCloudRow(one);
    await tapWidget(one, 'cloudSaveSwitch');
    const on = await waitForState(one, 'CloudSave', (s) => cloudOf(s).baseVersion >= 1, 30);
    const money = moneyOf(await command(one, 'state GameManager'));
    ok(on !== null, `the switch makes an account and uploads the progress (${JSON.stringify(cloudOf(on ?? await command(one, 'state CloudSave')))})`);
    await tapWidget(one, 'cloudLinkButton');
    const linked = await waitForState(one, 'CloudSave', (s) => /^[2-9A-Z]{4}-[2-9A-Z]{4}$/.test(cloudOf(s).linkCode ?? ''), 15);
    const code = cloudOf(linked).linkCode;
    await one.screenshot({ path: path.join(out, 'cloud-link.png') });
    const store = (await command(one, 'state')).store ?? {};
    ok(linked !== null && store.CloudSecret === '(kept)', `LINK DEVICE shows a code (${code}); the state never shows the secret`);

    const two = await second.newPage();
    await two.goto(page);
    await firstFrameShown(two);
    ok(await reachGamePlay(two) !== null, 'a second profile reaches "GamePlay" with a game of its own');
    // The player pastes the code shown on the first device.
    await two.evaluate((c) => { navigator.clipboard.readText = async () => c; }, code);
    await openCloudRow(two);
    await tapWidget(two, 'cloudJoinButton');
    const answered = await waitForState(two, 'CloudSave', (s) => ['downloaded', 'conflict'].includes(cloudOf(s).outcome), 30);
    if (cloudOf(answered).outcome === 'conflict') {
      // Its own game earned a little meanwhile: asked which to keep, once the settings are closed.
      await tapWidget(two, 'settingPanelCloseButton');
      const asked = await waitForState(two, 'ModalPanels', (s) => s.ModalPanels?.shows === 'cloudConflictPanel', 10);
      await two.screenshot({ path: path.join(out, 'cloud-conflict.png') });
      const panel = (await command(two, 'state CloudConflictPanel')).CloudConflictPanel ?? {};
      ok(asked !== null && /LVL\. \d+/.test(panel.cloud ?? '') && /LVL\. \d+/.test(panel.local ?? ''),
        `joining over a game of its own asks first, with both sides (${panel.local} / ${panel.cloud})`);
      await tapWidget(two, 'cloudKeepCloudButton');
    }
    const joined = await waitForState(two, 'CloudSave', (s) => cloudOf(s).outcome === 'downloaded', 30);
    await reachGamePlay(two);
    await two.waitForTimeout(1000);
    const firstStart = (await command(one, 'state')).store?.StatisticsFirstStart;
    const found = (await command(two, 'state')).store ?? {};
    await two.screenshot({ path: path.join(out, 'cloud-joined.png') });
    ok(joined !== null && cloudOf(joined).account === cloudOf(linked).account && found.StatisticsFirstStart === firstStart &&
       moneyOf(await command(two, 'state GameManager')) >= money,
      `the second profile joins by the code and finds the first one's progress (account ${cloudOf(joined).account}, first start ${found.StatisticsFirstStart} = ${firstStart}, money >= ${money}, earned before ${moneyOf(earned)})`);
  } finally {
    await first.close();
    await second.close();
    server.child.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
