// Money loops for the node benchmark (money_bench.mjs): each runs `count` operations over a
// small table of operands around 10^magnitude and returns a checksum, so nothing is left out.
#include <emscripten/emscripten.h>

#include <array>
#include <cmath>

#include "core/money.hpp"

namespace {
using kindling::Money;
using kindling::MoneyPrefix;

constexpr unsigned kOperands = 64;
std::array<Money, kOperands> gLeft;
std::array<Money, kOperands> gRight;

// Same spread as the JS side: the mantissa varies, the magnitude stays. Made from the step and
// the digits directly, so magnitudes past the double's range are operands too.
void Fill(int magnitude) {
  const double scale = std::pow(10.0, magnitude % 3);
  const auto step = static_cast<MoneyPrefix>(magnitude / 3);
  for (std::size_t i = 0; i < kOperands; ++i) {
    const double k = static_cast<double>(i);
    gLeft[i] = Money((1.0 + k * 0.137) * scale, step);
    gRight[i] = Money((2.5 + k * 0.071) * scale / 10, step);
  }
}

// The counter taken as unsigned, as the JS engine does for a loop counter: a remainder by 64 is
// then a mask.
const Money& Left(int i) { return gLeft[static_cast<unsigned>(i) % kOperands]; }
const Money& Right(int i) { return gRight[static_cast<unsigned>(i) * 7 % kOperands]; }
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double MoneyBenchAdd(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += (Left(i) + Right(i)).value;
  return sum;
}

EMSCRIPTEN_KEEPALIVE double MoneyBenchSubtract(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += (Left(i) - Right(i)).value;
  return sum;
}

// Counted in an integer, as the JS side's small-integer sum is.
EMSCRIPTEN_KEEPALIVE double MoneyBenchCompare(int count, int magnitude) {
  Fill(magnitude);
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += Money::GreaterOrEqual(Left(i), Right(i)) ? 1 : 0;
  return sum;
}

EMSCRIPTEN_KEEPALIVE double MoneyBenchMultiply(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += Money::Multiply(Left(i), Money(1.0 + (i % 5) * 0.25)).value;
  return sum;
}

EMSCRIPTEN_KEEPALIVE double MoneyBenchText(int count, int magnitude) {
  Fill(magnitude);
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += static_cast<double>(Left(i).ToString().size());
  return sum;
}

// The same text into a buffer, as the screen writes it, without making a string.
EMSCRIPTEN_KEEPALIVE double MoneyBenchTextInto(int count, int magnitude) {
  Fill(magnitude);
  std::array<char, Money::kMaxTextLength> buffer;
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += static_cast<double>(Left(i).ToChars(buffer).size());
  return sum;
}

}  // extern "C"
