import fs from 'node:fs';
import { chromium } from 'playwright-core';
import { chromiumPath } from './lib.mjs';
const [svgFile, pngFile] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ['--no-sandbox'] });
const page = await browser.newPage();
const svg = 'data:image/svg+xml;base64,' + fs.readFileSync(svgFile).toString('base64');
const png = 'data:image/png;base64,' + fs.readFileSync(pngFile).toString('base64');
const r = await page.evaluate(async ([svg, png]) => {
  const read = async (u, w, h) => { const img = new Image(); img.src = u; await img.decode();
    const c = document.createElement('canvas'); c.width = w ?? img.width; c.height = h ?? img.height;
    const g = c.getContext('2d'); g.drawImage(img, 0, 0, c.width, c.height); return { d: g.getImageData(0, 0, c.width, c.height).data, w: c.width, h: c.height }; };
  const p = await read(png); const s = await read(svg, p.w, p.h);
  let n = 0, big = 0, worst = 0, sum = 0;
  for (let i = 0; i < p.d.length; i += 4) {
    let d = 0; for (let k = 0; k < 4; ++k) d = Math.max(d, Math.abs(p.d[i + k] - s.d[i + k]));
    if (d > 0) n++; if (d > 16) big++; worst = Math.max(worst, d); sum += d;
  }
  return { w: p.w, h: p.h, n, big, worst, mean: sum / (p.d.length / 4) };
}, [svg, png]);
console.log(JSON.stringify(r));
await browser.close();
