// The first screen in the browser's own language: a Spanish and a Brazilian Portuguese browser
// get the title and the consent question in theirs, nothing of it cut at a phone's size or a
// wide window's, with a screenshot of each.
import path from 'node:path';
import { command, firstFrameShown, ok } from '../lib.mjs';

const kLanguages = [
  { locale: 'es-ES', language: 'es', agree: 'ACEPTO' },
  { locale: 'pt-BR', language: 'pt-BR', agree: 'ACEITO' },
];
const kSizes = [[390, 844], [360, 640], [1280, 720]];

export async function languageSteps(browser, base, out) {
  for (const { locale, language, agree } of kLanguages) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true,
      hasTouch: true, locale });
    const page = await context.newPage();
    try {
      await page.goto(base);
      await firstFrameShown(page);
      await page.waitForTimeout(600);
      const strings = (await command(page, 'state Strings')).Strings;
      ok(strings?.language === language && strings.missing.length === 0,
        `a ${locale} browser gets the first screen in ${language} (${JSON.stringify(strings)})`);
      const buttons = await page.evaluate(() => window.kindling.buttons());
      ok(buttons.some((b) => b.name === 'agreeButton' && b.label === agree),
        `the consent question asks in ${language} (${buttons.map((b) => b.label).join(', ')})`);
      await page.screenshot({ path: path.join(out, `startup-${language}.png`) });
      const cut = [];
      for (const [width, height] of kSizes) {
        await page.setViewportSize({ width, height });
        await page.waitForTimeout(300);
        for (const t of await page.evaluate(() => window.kindling.cutTexts())) cut.push(`"${t}" at ${width}x${height}`);
      }
      ok(cut.length === 0, `nothing of the ${language} first screen is cut (${cut.join(' | ') || kSizes.map((s) => s.join('x')).join(', ')})`);
    } finally {
      await context.close();
    }
  }
}
