// Reads what `kindling --print "locate figure" --print "state CameraFit"` wrote and checks that
// the whole figure lies in the world area and fills at least 60% of it.
// usage: kindling ... | node framing_check.mjs WIDTHxHEIGHT
import fs from 'node:fs';

const size = process.argv[2] ?? '?';
const answers = fs.readFileSync(0, 'utf8').split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
const figure = answers.find((a) => 'w' in a && 'x' in a);
const area = answers.find((a) => a.CameraFit)?.CameraFit?.worldArea;
const slack = 1;
const fits = figure && area && figure.x >= area.x - slack && figure.y >= area.y - slack &&
  figure.x + figure.w <= area.x + area.w + slack && figure.y + figure.h <= area.y + area.h + slack;
const share = fits ? Math.max(figure.w / area.w, figure.h / area.h) : 0;
const good = fits && share >= 0.6;
console.log(`${good ? 'ok' : 'FAILED'}: window ${size}: figure ${JSON.stringify(figure)} in area ${JSON.stringify(area)}, ${(share * 100).toFixed(0)}%`);
process.exit(good ? 0 : 1);
