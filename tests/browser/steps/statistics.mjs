// The settings panel's number notation and the statistics panel, through touches: the choice
// rewrites the amounts, is kept over a reload, and the statistics show the game played so far.
import path from 'node:path';
import { command, ok, openGame, reachGamePlay, tapWidget, waitForState } from '../lib.mjs';

const topPanel = (s) => s?.GamePlayGui?._uiStack?.at(-1) ?? null;
const tapAndWait = async (page, name, className, predicate) =>
  (await tapWidget(page, name)) && (await waitForState(page, className, predicate, 5)) !== null;
const notation = async (page) => (await command(page, 'state NumberNotation')).NumberNotation;

export async function statisticsSteps(page, base, out) {
  const opened = await tapAndWait(page, 'settingButton', 'GamePlayGui', (s) => topPanel(s) === 'settingPanel');
  ok(opened, 'a tap on the settings button opens the settings panel');
  if (!opened) return;
  const scientific = await tapAndWait(page, 'notationButton', 'NumberNotation', (s) => s.NumberNotation?.notation === 'SCIENTIFIC');
  await page.screenshot({ path: path.join(out, 'settings-notation.png') });
  const chosen = await notation(page);
  ok(scientific && chosen.caption === '1.23e7' && chosen.stored === 1,
    `a tap on the notation switches amounts to scientific and stores it (${JSON.stringify(chosen)})`);

  await openGame(page, base);
  await reachGamePlay(page);
  const kept = await notation(page);
  ok(kept.notation === 'SCIENTIFIC', `the notation is kept over a reload (${kept.notation})`);

  await tapAndWait(page, 'settingButton', 'GamePlayGui', (s) => topPanel(s) === 'settingPanel');
  await tapAndWait(page, 'settingsMoreButton', 'PanelPages', (s) => s.PanelPages?.page === 1);
  const shown = await tapAndWait(page, 'statisticsButton', 'GamePlayGui', (s) => topPanel(s) === 'statisticsPanel');
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, 'statistics-panel.png') });
  const lines = (await command(page, 'state StatisticsPanel')).StatisticsPanel?.lines ?? {};
  const sticks = (await command(page, 'state Statistics')).Statistics?.sticksLaid;
  ok(shown && Number(lines['Sticks laid']) === sticks && sticks > 0,
    `the statistics panel opens from the settings panel and shows the sticks laid (${lines['Sticks laid']})`);

  // Back to the suffixes the later steps read.
  await tapAndWait(page, 'statisticsPanelCloseButton', 'GamePlayGui', (s) => topPanel(s) === 'settingPanel');
  await tapAndWait(page, 'settingsBackButton', 'PanelPages', (s) => s.PanelPages?.page === 0);
  await tapAndWait(page, 'notationButton', 'NumberNotation', (s) => s.NumberNotation?.notation === 'ENGINEERING');
  const back = await tapAndWait(page, 'notationButton', 'NumberNotation', (s) => s.NumberNotation?.notation === 'SUFFIXES');
  const closed = await tapAndWait(page, 'settingPanelCloseButton', 'GamePlayGui', (s) => topPanel(s) === null);
  ok(back && closed, 'two more taps come back to the suffixes and the panel closes');
}
