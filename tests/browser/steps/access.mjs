// A player who cannot see the canvas: from the consent question through the first picture's
// fire into the second picture, buying upgrades and hiring, by the page's hidden buttons alone
// (found in Chromium's accessibility tree, pressed from the keyboard), hearing the panels as
// they come; then one pass of axe-core over the page. The browser asks for reduced motion
// throughout, and the game says it follows.
import { createRequire } from 'node:module';
import path from 'node:path';
import { command, firstFrameShown, moneyOf, ok } from '../lib.mjs';

const require = createRequire(import.meta.url);

// The buttons in the accessibility tree, as a screen reader finds them: [{name}].
async function treeButtons(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  return nodes
    .filter((n) => !n.ignored && n.role?.value === 'button' && n.name?.value)
    .map((n) => n.name.value);
}

const announced = (page) => page.evaluate(() => document.getElementById('access-announcer').textContent);

// Focus the hidden button of that spoken name and press Enter, as a reader's user does.
async function pressSpoken(page, name) {
  const button = page.getByRole('button', { name, exact: true }).first();
  await button.focus();
  await page.keyboard.press('Enter');
  await page.waitForTimeout(450);  // the list follows the game every 400 ms
}

// The cheapest upgrade the money reaches, by its card's first word.
function affordableUpgrade(gm, names) {
  const cards = [['PROFIT', gm.currentEarningUpgradePrice], ['SPEED +', gm.currentSpeedUpgradePrice],
    ['HIRE', gm.currentEmployeeCountPrice]];
  const money = gm.totalMoney.full;
  const reachable = cards
    .filter(([word, price]) => price && price.full <= money && names.some((n) => n.startsWith(word)))
    .sort((a, b) => a[1].full - b[1].full);
  return reachable.length ? names.find((n) => n.startsWith(reachable[0][0])) : null;
}

export async function accessSteps(browser, base, out) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true,
    hasTouch: true, reducedMotion: 'reduce' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  try {
    await page.goto(base);
    await firstFrameShown(page);
    await page.waitForTimeout(600);
    ok((await command(page, 'state')).reducedMotion === true, 'a browser that asks for reduced motion gets it from the first screen');
    const first = await treeButtons(cdp);
    ok(first.includes('MONEY') && first.some((n) => /agree/i.test(n)),
      `a screen reader finds the consent question's buttons in the page (${first.join(', ')})`);
    const agree = first.find((n) => /agree/i.test(n));
    if (agree) await pressSpoken(page, agree);

    const pressed = { upgrades: 0, hires: 0, fire: false, claimed: false };
    const heard = new Set();
    let secondPicture = false;
    let firstPicture;
    for (let round = 0; round < 240 && !secondPicture; round++) {
      const state = await command(page, 'state');
      if (state.scene !== 'GamePlay') { await page.waitForTimeout(300); continue; }
      const picture = state.FieldManager?._levelLoadString;
      firstPicture ??= picture;
      secondPicture = pressed.fire && picture !== firstPicture;
      if (secondPicture) break;
      const said = await announced(page);
      if (said) heard.add(said);
      const names = await treeButtons(cdp);
      const gm = state.GameManager;
      const levelEnd = names.find((n) => /^(CLAIM|FIRE|NEXT LEVEL|COLLECT)\b/.test(n));
      const upgrade = gm && affordableUpgrade(gm, names);
      if (levelEnd) {
        if (levelEnd.startsWith('FIRE')) pressed.fire = true;
        if (levelEnd.startsWith('CLAIM')) pressed.claimed = true;
        await pressSpoken(page, levelEnd);
      } else if (upgrade) {
        if (upgrade.startsWith('HIRE')) pressed.hires += 1; else pressed.upgrades += 1;
        await pressSpoken(page, upgrade);
      } else {
        // Nothing to press: let the workers carry for a few game seconds.
        await command(page, 'advance 4');
        await page.waitForTimeout(50);
      }
    }
    await page.screenshot({ path: path.join(out, 'access-second-picture.png') });
    ok(pressed.upgrades > 0 && pressed.hires > 0,
      `by the hidden buttons alone the player buys upgrades (${pressed.upgrades}) and hires (${pressed.hires})`);
    ok(pressed.fire && secondPicture, `and fires the finished picture and reaches the second (${firstPicture} -> ${secondPicture ? 'the next' : 'none'})`);
    ok([...heard].some((t) => /LEVEL COMPLETE/i.test(t)), `the live region announced the finished picture (${[...heard].join(' | ')})`);

    await pressSpoken(page, 'MONEY');
    const money = await announced(page);
    const now = moneyOf(await command(page, 'state GameManager'));
    ok(/coins/.test(money), `MONEY says the money when asked ("${money}", ${now})`);

    await page.emulateMedia({ reducedMotion: 'no-preference' });
    await page.waitForTimeout(300);
    ok((await command(page, 'state')).reducedMotion === false, 'and full motion again when the browser stops asking');

    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
    const found = await page.evaluate(async () => {
      const result = await window.axe.run(document, { runOnly: ['wcag2a', 'wcag2aa'] });
      return result.violations.map((v) => `${v.id} (${v.impact}, ${v.nodes.length})`);
    });
    ok(found.length === 0, `axe-core finds nothing against WCAG 2 A and AA${found.length ? ': ' + found.join(', ') : ''}`);
  } finally {
    await context.close();
  }
}
