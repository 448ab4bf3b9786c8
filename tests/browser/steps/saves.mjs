// The settings panel's saves, through touches: the export downloads the code (and copies it),
// a damaged code from the clipboard or a file is refused with its reason and changes nothing,
// and a good code from a file replaces the progress, the old one kept as a backup.
import fs from 'node:fs';
import path from 'node:path';
import { command, ok, tapWidget, waitForState } from '../lib.mjs';

const topPanel = (s) => s?.GamePlayGui?._uiStack?.at(-1) ?? null;
const saves = async (page) => (await command(page, 'state SaveCodePanel')).SaveCodePanel;
const message = (page, includes) => waitForState(page, 'SaveCodePanel', (s) => s.SaveCodePanel?.message?.includes(includes), 5);
const fileWith = (out, name, text) => {
  const file = path.join(out, name);
  fs.writeFileSync(file, text);
  return file;
};

export async function saveSteps(page, out) {
  await tapWidget(page, 'settingButton');
  await waitForState(page, 'GamePlayGui', (s) => topPanel(s) === 'settingPanel', 5);
  await tapWidget(page, 'settingsMoreButton');
  await waitForState(page, 'PanelPages', (s) => s.PanelPages?.page === 1, 5);
  await page.screenshot({ path: path.join(out, 'settings-more.png') });
  await tapWidget(page, 'saveButton');
  const opened = await waitForState(page, 'GamePlayGui', (s) => topPanel(s) === 'savePanel', 5);
  ok(opened !== null && (await saves(page)).fileButton, 'the saves panel opens from the settings panel, with its file import');
  if (!opened) return;

  const download = page.waitForEvent('download', { timeout: 10000 }).catch(() => null);
  await tapWidget(page, 'saveExportButton');
  const file = await download;
  const code = file ? fs.readFileSync(await file.path(), 'utf8').trim() : '';
  await message(page, 'Code copied and downloaded');
  await page.screenshot({ path: path.join(out, 'saves-exported.png') });
  ok(file?.suggestedFilename() === 'kindling-save.txt' && code.startsWith('KINDLING1.'),
    `the export downloads the save code (${file?.suggestedFilename()}, ${code.length} characters)`);

  const before = (await command(page, 'state DataManager')).DataManager;
  const backups = (await saves(page)).backups.length;
  await page.evaluate(() => { navigator.clipboard.readText = async () => 'KINDLING1.not-a-code.00000000'; });
  await tapWidget(page, 'saveImportButton');
  const pasted = await message(page, 'checksum');
  const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
  await tapWidget(page, 'saveFileButton');
  await (await chooser).setFiles(fileWith(out, 'cut.txt', code.slice(0, code.length - 12)));
  const cut = await message(page, 'cut short');
  await page.screenshot({ path: path.join(out, 'saves-refused.png') });
  // The game goes on meanwhile, so money may grow by a stick; a refused code takes none and makes no backup.
  const after = (await command(page, 'state DataManager')).DataManager;
  const kept = after.TotalMoney.moneyPrefix > before.TotalMoney.moneyPrefix ||
    (after.TotalMoney.moneyPrefix === before.TotalMoney.moneyPrefix && after.TotalMoney.value >= before.TotalMoney.value);
  const backupsAfter = (await saves(page)).backups.length;
  ok(pasted !== null && cut !== null && kept && backupsAfter === backups,
    `a damaged code from the clipboard or a file is refused with its reason and changes nothing ("${pasted?.SaveCodePanel?.message}", "${cut?.SaveCodePanel?.message}", money ${JSON.stringify(before.TotalMoney)} -> ${JSON.stringify(after.TotalMoney)}, backups ${backups} -> ${backupsAfter})`);

  const good = page.waitForEvent('filechooser', { timeout: 10000 });
  await tapWidget(page, 'saveFileButton');
  await (await good).setFiles(fileWith(out, 'save.txt', code + '\n'));
  // Asked first what will replace what.
  const asked = await waitForState(page, 'SaveCodePanel', (s) => s.SaveCodePanel?.asking === true, 10);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, 'saves-question.png') });
  ok(asked !== null && asked.SaveCodePanel.question.new.startsWith('Code: LVL.'),
    `an import asks first what replaces what ("${asked?.SaveCodePanel?.question?.now}" / "${asked?.SaveCodePanel?.question?.new}")`);
  await tapWidget(page, 'saveConfirmButton');
  const imported = await message(page, 'Progress imported');
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, 'saves-imported.png') });
  ok(imported !== null && imported.SaveCodePanel.open && imported.SaveCodePanel.backups.length >= 1,
    `a good code from a file is imported, the screen reloaded and the progress before kept as a backup (${imported?.SaveCodePanel?.backups?.length} backups)`);
  await tapWidget(page, 'savePanelCloseButton');
  const closed = await waitForState(page, 'GamePlayGui', (s) => topPanel(s) === null, 5);
  ok(closed !== null, 'the saves panel closes with its button');
}
