// Reads what `kindling --print "locate figure" --print "locate Box" --print "state CameraFit"`
// wrote and checks that the whole figure and its box lie in the world area and the figure fills
// at least 60% of it.
// usage: kindling ... | node framing_check.mjs WIDTHxHEIGHT
import fs from 'node:fs';

const size = process.argv[2] ?? '?';
const answers = fs.readFileSync(0, 'utf8').split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
const [figure, box] = answers.filter((a) => 'w' in a && 'x' in a);
const area = answers.find((a) => a.CameraFit)?.CameraFit?.worldArea;
const slack = 1;
const inside = (r) => r && area && r.x >= area.x - slack && r.y >= area.y - slack &&
  r.x + r.w <= area.x + area.w + slack && r.y + r.h <= area.y + area.h + slack;
const fits = inside(figure) && inside(box);
const share = fits ? Math.max(figure.w / area.w, figure.h / area.h) : 0;
const good = fits && share >= 0.6;
console.log(`${good ? 'ok' : 'FAILED'}: window ${size}: figure ${JSON.stringify(figure)} and box ${JSON.stringify(box)} in area ${JSON.stringify(area)}, ${(share * 100).toFixed(0)}%`);
process.exit(good ? 0 : 1);
