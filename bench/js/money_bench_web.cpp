// Money loops for the node benchmark (money_bench.mjs): each runs `count` operations over a
// small table of operands around 10^magnitude and returns a checksum, so nothing is left out.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>

#include "core/money.hpp"

namespace {
using kindling::Money;
using kindling::MoneyPrefix;

constexpr int kOperands = 64;
std::array<Money, kOperands> gLeft;
std::array<Money, kOperands> gRight;

void Fill(int magnitude) {
  for (int i = 0; i < kOperands; ++i) {
    const double full = std::pow(10.0, magnitude);
    // Same spread as the JS side: the mantissa varies, the magnitude stays.
    gLeft[static_cast<std::size_t>(i)] = Money(1.0 + i * 0.137, MoneyPrefix::EMPTY);
    gLeft[static_cast<std::size_t>(i)] = Money::Multiply(gLeft[static_cast<std::size_t>(i)], full);
    gRight[static_cast<std::size_t>(i)] = Money::Multiply(Money(2.5 + i * 0.071), full / 10);
  }
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double MoneyBenchAdd(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    const Money r = gLeft[static_cast<std::size_t>(i % kOperands)] + gRight[static_cast<std::size_t>((i * 7) % kOperands)];
    sum += r.value;
  }
  return sum;
}

EMSCRIPTEN_KEEPALIVE double MoneyBenchCompare(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += Money::GreaterOrEqual(gLeft[static_cast<std::size_t>(i % kOperands)], gRight[static_cast<std::size_t>((i * 7) % kOperands)]) ? 1 : 0;
  }
  return sum;
}

EMSCRIPTEN_KEEPALIVE double MoneyBenchMultiply(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) {
    const Money r = Money::Multiply(gLeft[static_cast<std::size_t>(i % kOperands)], Money(1.0 + (i % 5) * 0.25));
    sum += r.value;
  }
  return sum;
}

EMSCRIPTEN_KEEPALIVE double MoneyBenchText(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += static_cast<double>(gLeft[static_cast<std::size_t>(i % kOperands)].ToString().size());
  return sum;
}

// The same text into a buffer, as the screen writes it, without making a string.
EMSCRIPTEN_KEEPALIVE double MoneyBenchTextInto(int count, int magnitude) {
  Fill(magnitude);
  std::array<char, Money::kMaxTextLength> buffer;
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += static_cast<double>(gLeft[static_cast<std::size_t>(i % kOperands)].ToChars(buffer).size());
  return sum;
}

}  // extern "C"
