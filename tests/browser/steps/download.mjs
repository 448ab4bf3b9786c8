// What a player downloads, raw and gzipped: every file the service worker stores on the first
// visit, and the part the first frame waits for (the module's script, code and data).
// Run alone for the table: node tests/browser/steps/download.mjs build-web/site
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { figures, ok } from '../lib.mjs';

// The module's script, code and data, under the build's names or their content-named copies.
const isGameFile = (f) => /^kindling-web(\.[0-9a-f]{10})?\.(js|wasm|data)$/.test(f);
// The aim for the whole first visit, in gzip bytes.
const budget = 600 * 1000;

// The service worker's own list, so the figure follows what the page really caches.
function bundleFiles(site) {
  const worker = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
  const list = worker.match(/const bundle = \[([^\]]*)\]/);
  if (!list) throw new Error('service-worker.js has no bundle list');
  return ['service-worker.js', ...[...list[1].matchAll(/'([^']+)'/g)].map((m) => m[1])];
}

export function downloadSizes(site) {
  const sum = (names) => names.reduce((t, f) => ({ raw: t.raw + files[f].raw, gzip: t.gzip + files[f].gzip }), { raw: 0, gzip: 0 });
  const files = {};
  for (const f of bundleFiles(site)) {
    const bytes = fs.readFileSync(path.join(site, f));
    files[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return { files, game: sum(Object.keys(files).filter(isGameFile)), total: sum(Object.keys(files)) };
}

export function downloadSteps(site) {
  const sizes = downloadSizes(site);
  figures.downloadBytes = sizes;
  const kb = (n) => (n / 1000).toFixed(1);
  ok(sizes.total.gzip < budget,
    `the first visit downloads ${kb(sizes.total.raw)} KB, ${kb(sizes.total.gzip)} KB gzipped ` +
    `(the game's script, code and data ${kb(sizes.game.gzip)} KB; aim under ${kb(budget)} KB)`);
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const sizes = downloadSizes(path.resolve(process.argv[2] ?? 'build-web/site'));
  const row = (name, s) => console.log(`${name.padEnd(24)} ${String(s.raw).padStart(10)} ${String(s.gzip).padStart(10)}`);
  console.log(`${'file'.padEnd(24)} ${'raw B'.padStart(10)} ${'gzip -9 B'.padStart(10)}`);
  for (const [name, s] of Object.entries(sizes.files)) row(name, s);
  row('game (js+wasm+data)', sizes.game);
  row('total', sizes.total);
}
