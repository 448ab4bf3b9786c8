#pragma once

namespace kindling::bench {

// A smoke run (KINDLING_BENCH_SMOKE=1, as the test command runs the benchmarks): every benchmark
// runs one short iteration, so one that hangs or breaks fails the suite instead of rotting.
bool Smoke();
// `full` iterations normally, one in a smoke run.
int Repeats(int full);
// How long a long run plays (game seconds): `full` normally, `smoke` in a smoke run.
double Span(double full, double smoke);

}  // namespace kindling::bench
