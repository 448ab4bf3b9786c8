// Money of the web build against break_infinity.js, in one node process:
//   ./scripts/build_web.sh && npm ci --prefix bench/js && node bench/js/money_bench.mjs build-web/kindling-money-bench.js
// Prints, per operation and magnitude, nanoseconds per operation on each side and how many
// times as fast the game's Money is.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const Decimal = require('break_infinity.js');
const modulePath = path.resolve(process.argv[2] ?? 'build-web/kindling-money-bench.js');
// Handed over as bytes: this emscripten would fetch() the file, which node does not do for paths.
const wasmBinary = fs.readFileSync(modulePath.replace(/\.js$/, '.wasm'));
const money = await require(modulePath)({ wasmBinary });

const kCount = 2_000_000;
const kOperands = 64;
const magnitudes = [3, 18, 90];

function operands(magnitude) {
  const full = Math.pow(10, magnitude);
  const left = [];
  const right = [];
  for (let i = 0; i < kOperands; ++i) {
    left.push(new Decimal(1 + i * 0.137).mul(full));
    right.push(new Decimal(2.5 + i * 0.071).mul(full / 10));
  }
  return { left, right };
}

const theirs = {
  add({ left, right }) {
    let sum = 0;
    for (let i = 0; i < kCount; ++i) sum += left[i % kOperands].add(right[(i * 7) % kOperands]).mantissa;
    return sum;
  },
  compare({ left, right }) {
    let sum = 0;
    for (let i = 0; i < kCount; ++i) sum += left[i % kOperands].gte(right[(i * 7) % kOperands]) ? 1 : 0;
    return sum;
  },
  multiply({ left }) {
    const factors = [0, 1, 2, 3, 4].map((k) => new Decimal(1 + k * 0.25));
    let sum = 0;
    for (let i = 0; i < kCount; ++i) sum += left[i % kOperands].mul(factors[i % 5]).mantissa;
    return sum;
  },
  text_into_buffer(table) {
    return theirs.text(table);
  },
  text({ left }) {
    let sum = 0;
    for (let i = 0; i < kCount; ++i) sum += left[i % kOperands].toString().length;
    return sum;
  },
};
const ours = {
  add: (m) => money._MoneyBenchAdd(kCount, m),
  compare: (m) => money._MoneyBenchCompare(kCount, m),
  multiply: (m) => money._MoneyBenchMultiply(kCount, m),
  text: (m) => money._MoneyBenchText(kCount, m),
  text_into_buffer: (m) => money._MoneyBenchTextInto(kCount, m),
};

// The best of a few runs, in nanoseconds per operation.
function time(run) {
  let best = Infinity;
  for (let round = 0; round < 5; ++round) {
    const start = process.hrtime.bigint();
    run();
    best = Math.min(best, Number(process.hrtime.bigint() - start) / kCount);
  }
  return best;
}

const rows = [];
for (const op of Object.keys(ours)) {
  for (const magnitude of magnitudes) {
    const table = operands(magnitude);
    const theirNs = time(() => theirs[op](table));
    const ourNs = time(() => ours[op](magnitude));
    rows.push({ op, magnitude: `1e${magnitude}`, money_ns: +ourNs.toFixed(1), break_infinity_ns: +theirNs.toFixed(1),
                times_as_fast: +(theirNs / ourNs).toFixed(2) });
  }
}
console.table(rows);
console.log(JSON.stringify(rows));
