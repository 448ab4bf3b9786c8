// The player level through touches, from a fresh store: after the first hire the full bar
// shows the level-up button and its typed hint; a touch opens the level-up panel, whose claim
// shows after 2 s, raises the level to "LVL. 1" and starts a shorter bar.
import path from 'node:path';
import { command, ok, openGame, reachGamePlay, tapWidget, waitForState } from '../lib.mjs';

const run = async (page, line) => !('error' in ((await command(page, line)) ?? {}));
const shoot = (page, out, name) => page.screenshot({ path: path.join(out, name), scale: 'css' });

export async function levelUpSteps(browser, base, out) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await openGame(page, base);
    if (await reachGamePlay(page)) await playerLevel(page, out);
    else ok(false, 'a fresh store reaches "GamePlay" for the level-up');
  } finally {
    await context.close();
  }
}

async function playerLevel(page, out) {
  const hired = await run(page, 'until GameManager.totalMoney.full >= 500 120') && await run(page, 'press farmerCountButton');
  const full = hired && await run(page, 'until HudScript.levelButton == 1 120');
  ok(full, 'after a hire the level bar fills and shows its level-up button');
  if (!full) return;
  // 86 characters, one every 0.04 s as frames allow.
  await run(page, 'advance 5');
  const hint = (await command(page, 'state TutorialAI')).TutorialAI;
  ok(hint?.levelUpPanel === true && hint.typed === hint.levelUpTutorialText,
    `the first full bar shows the level-up hint with its text typed out ("${hint?.typed}")`);
  await shoot(page, out, 'level-hint.png');

  const before = (await command(page, 'state HudScript')).HudScript.levelText;
  const opened = (await tapWidget(page, 'levelButton')) &&
    (await waitForState(page, 'GamePlayGui', (s) => s.GamePlayGui._uiStack.at(-1) === 'levelUpPanel', 5)) !== null;
  ok(opened, 'a touch on the level-up button opens the level-up panel');
  if (!opened) return;
  await run(page, 'advance 2.1');
  await page.waitForTimeout(300);
  await shoot(page, out, 'level-up-panel.png');
  const panel = (await command(page, 'state LevelUpPanel')).LevelUpPanel;
  ok(panel.btnCloseLevelUp === true && panel.levelUpRewardText !== '0', `the panel offers ${panel.levelUpRewardText} and its claim after 2 s`);

  const claimed = (await tapWidget(page, 'btnCloseLevelUp')) &&
    (await waitForState(page, 'HudScript', (s) => s.HudScript.levelText !== before && s.HudScript.filling, 5));
  ok(Boolean(claimed) && claimed.HudScript.levelText === 'LVL. 1',
    `the claim raises the level (${before} -> ${claimed?.HudScript?.levelText}) and restarts the bar`);
  // The next bar takes 30 s where the first took 60.
  const shorter = await run(page, 'advance 30.5') && (await command(page, 'state HudScript')).HudScript.levelButton === true;
  ok(shorter, 'the next bar is full 30 s later');
  const done = (await command(page, 'state TutorialAI')).TutorialAI;
  ok(done.levelUpPanel === false && done.levelUpTutorial === 1, 'the level-up hint is gone and stored as done');
}
