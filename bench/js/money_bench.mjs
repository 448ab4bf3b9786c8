// Money of the web build against break_infinity.js, in one node process:
//   ./scripts/build_web.sh && npm ci --prefix bench/js && node bench/js/money_bench.mjs build-web/kindling-money-bench.js
// Prints, per operation and magnitude, nanoseconds per operation on each side and how many
// times as fast the game's Money is. Given several builds (say one from before a change and one
// after), it times each of them against the same reference in the same process; each column is
// named after the build's folder.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const Decimal = require('break_infinity.js');
const modulePaths = (process.argv.length > 2 ? process.argv.slice(2) : ['build-web/kindling-money-bench.js']).map((p) =>
  path.resolve(p));
// Handed over as bytes: this emscripten would fetch() the file, which node does not do for paths.
const builds = [];
for (const modulePath of modulePaths) {
  const wasmBinary = fs.readFileSync(modulePath.replace(/\.js$/, '.wasm'));
  builds.push({ name: path.basename(path.dirname(modulePath)), money: await require(modulePath)({ wasmBinary }) });
}

const kCount = 2_000_000;
const kOperands = 64;
// From single digits to the top of the double's range, and past it.
const magnitudes = [0, 3, 18, 90, 150, 300, 1000];

function operands(magnitude) {
  const full = new Decimal(`1e${magnitude}`);
  const tenth = new Decimal(`1e${magnitude - 1}`);
  const left = [];
  const right = [];
  for (let i = 0; i < kOperands; ++i) {
    left.push(new Decimal(1 + i * 0.137).mul(full));
    right.push(new Decimal(2.5 + i * 0.071).mul(tenth));
  }
  return { left, right };
}

const theirs = {
  add({ left, right }) {
    let sum = 0;
    for (let i = 0; i < kCount; ++i) sum += left[i % kOperands].add(right[(i * 7) % kOperands]).mantissa;
    return sum;
  },
  subtract({ left, right }) {
    let sum = 0;
    for (let i = 0; i < kCount; ++i) sum += left[i % kOperands].sub(right[(i * 7) % kOperands]).mantissa;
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
  add: (money, m) => money._MoneyBenchAdd(kCount, m),
  subtract: (money, m) => money._MoneyBenchSubtract(kCount, m),
  compare: (money, m) => money._MoneyBenchCompare(kCount, m),
  multiply: (money, m) => money._MoneyBenchMultiply(kCount, m),
  text: (money, m) => money._MoneyBenchText(kCount, m),
  text_into_buffer: (money, m) => money._MoneyBenchTextInto(kCount, m),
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
    const row = { op, magnitude: `1e${magnitude}`, break_infinity_ns: +theirNs.toFixed(1) };
    for (const { name, money } of builds) {
      const ourNs = time(() => ours[op](money, magnitude));
      const label = builds.length > 1 ? `${name}_` : '';
      row[`${label}money_ns`] = +ourNs.toFixed(1);
      row[`${label}times_as_fast`] = +(theirNs / ourNs).toFixed(2);
    }
    rows.push(row);
  }
}
console.table(rows);
console.log(JSON.stringify(rows));
