/*
 * Times single money operations (sum, product, comparison, text) on operands built at a chosen
 * suffix step, so runs with different arguments show how the cost grows with the size of the
 * amount. Passing the mutable operands through DoNotOptimize makes the compiler assume they may
 * have changed, so it can't compute the result once and reuse it; passing the result keeps the
 * work from being dropped.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "allocation_counter.hpp"
#include "core/money.hpp"
#include "core/money_notation.hpp"

namespace kindling {
namespace {

// The argument is the suffix step of the operands: the full-value loop runs once per step.
Money Operand(const benchmark::State& state, double mantissa) {
  // The cast has no range check, so each Arg below has to be a valid suffix step.
  return Money(mantissa, static_cast<MoneyPrefix>(state.range(0)));
}

void BM_MoneyAdd(benchmark::State& state) {
  // The sum is never stored back, so each pass adds 1.5 to the same 123.456 and the operands don't
  // drift.
  Money total = Operand(state, 123.456);
  const Money earning = Operand(state, 1.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(total + earning);
  }
}
BENCHMARK(BM_MoneyAdd)->Arg(1)->Arg(6)->Arg(31);

void BM_MoneyMultiplyFloat(benchmark::State& state) {
  Money earning = Operand(state, 123.456);
  // A variable rather than a literal, so that the multiplication can't be specialised for 4.
  float factor = 4.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(earning);
    benchmark::DoNotOptimize(factor);
    benchmark::DoNotOptimize(earning * factor);
  }
}
BENCHMARK(BM_MoneyMultiplyFloat)->Arg(1)->Arg(6)->Arg(31);

void BM_MoneyCompare(benchmark::State& state) {
  Money total = Operand(state, 123.456);
  // Both amounts share a suffix step and 99.5 is below 123.456, so each pass times the affordable
  // case.
  Money price = Operand(state, 99.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(price);
    benchmark::DoNotOptimize(Money::GreaterOrEqual(total, price));
  }
}
BENCHMARK(BM_MoneyCompare)->Arg(1)->Arg(6)->Arg(31);

void BM_MoneyCanMinus(benchmark::State& state) {
  Money total = Operand(state, 123.456);
  Money price = Operand(state, 99.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(price);
    benchmark::DoNotOptimize(Money::CanMinus(total, price));
  }
}
BENCHMARK(BM_MoneyCanMinus)->Arg(1);

void BM_MoneyToString(benchmark::State& state) {
  Money total = Operand(state, 123.456);
  for (auto _ : state) {
    benchmark::DoNotOptimize(total);
    // The string is a temporary, so its destruction is timed along with its making.
    benchmark::DoNotOptimize(total.ToString());
  }
}
BENCHMARK(BM_MoneyToString)->Arg(0)->Arg(1)->Arg(31);

void BM_MoneyToChars(benchmark::State& state) {
  Money total = Operand(state, 123.456);
  // One buffer serves all passes; with the same arguments as BM_MoneyToString, the difference
  // between the two is the price of returning a string.
  std::array<char, Money::kMaxTextLength> buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(total.ToChars(buffer));
  }
}
BENCHMARK(BM_MoneyToChars)->Arg(0)->Arg(1)->Arg(31);

// The label path of every paid stick in each notation; the argument is the suffix step.
void BM_MoneyNotation(benchmark::State& state, MoneyNotation notation) {
  const Money total = Operand(state, 123.456);
  std::array<char, Money::kMaxTextLength> buffer;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(WriteMoney(total, notation, buffer));
  }
  // This is the total for the whole run, not a figure per call, so anything above zero grows with
  // the iteration count.
  state.counters["allocs"] = static_cast<double>(bench::Allocations() - before);
}
BENCHMARK_CAPTURE(BM_MoneyNotation, suffixes, MoneyNotation::Suffixes)->Arg(1)->Arg(31);
BENCHMARK_CAPTURE(BM_MoneyNotation, scientific, MoneyNotation::Scientific)->Arg(1)->Arg(31);
BENCHMARK_CAPTURE(BM_MoneyNotation, engineering, MoneyNotation::Engineering)->Arg(1)->Arg(31);

}  // namespace
}  // namespace kindling
