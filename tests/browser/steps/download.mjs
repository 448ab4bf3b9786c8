// What a player downloads: the module's script, its code and its data, raw and gzipped.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { figures, ok } from '../lib.mjs';

export function downloadSteps(site) {
  const sizes = { raw: 0, gzip: 0 };
  for (const f of ['kindling-web.js', 'kindling-web.wasm', 'kindling-web.data']) {
    const bytes = fs.readFileSync(path.join(site, f));
    sizes[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
    sizes.raw += bytes.length;
    sizes.gzip += sizes[f].gzip;
  }
  figures.downloadBytes = sizes;
  ok(sizes.gzip < 1.5 * 1024 * 1024, `the download is ${(sizes.raw / 1024).toFixed(0)} KB, ${(sizes.gzip / 1024).toFixed(0)} KB gzipped`);
}
