// Random pairs of amounts, from 1e0 to 1e300, with what Money makes of them and what the old
// per-step loop made, one line each, for scripts/check_money_exactness.py to hold against exact
// arithmetic:
//   kindling-money-cases PAIRS SEED
// A line: a b sum sum-by-loop difference difference-by-loop product product-by-loop greater
// greater-or-equal, each amount as its mantissa in hexadecimal and its step ("0x1.8p+1:5").
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/money.hpp"
#include "core/money_loop_reference.hpp"

namespace {
using kindling::Money;
using kindling::MoneyPrefix;
namespace loop = kindling::loop_reference;

// A mantissa from 1 to 10 times 10^exponent, normalised as the game makes amounts; now and
// then a negative one (a full value, as a difference below zero leaves it) or a pair off the
// convention, as stored progress may hold.
Money Amount(std::mt19937_64& random, int exponent) {
  const double mantissa = std::uniform_real_distribution<double>(1, 10)(random) * std::pow(10.0, exponent % 3);
  const auto step = static_cast<MoneyPrefix>(exponent / 3);
  switch (random() % 16) {
    case 0: return Money::Unnormalised(-loop::LoopFull(Money(mantissa, step)), MoneyPrefix::EMPTY);
    case 1: return Money::Unnormalised(mantissa * 1000, static_cast<MoneyPrefix>(exponent / 3 - 1));
    default: return Money(mantissa, step);
  }
}

void Print(Money m, char end) {
  std::printf("%a:%" PRId32 "%c", m.value, static_cast<std::int32_t>(m.moneyPrefix), end);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kindling-money-cases PAIRS SEED\n");
    return 2;
  }
  const long pairs = std::strtol(argv[1], nullptr, 10);
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  std::uniform_int_distribution<int> exponents(0, 300);
  for (long i = 0; i < pairs; ++i) {
    const int exponent = exponents(random);
    const Money a = Amount(random, exponent);
    // Half the pairs far apart; the rest close, where a difference cancels.
    Money b;
    switch (random() % 4) {
      case 0: b = Amount(random, exponents(random)); break;
      case 1: b = Amount(random, std::max(exponent - static_cast<int>(random() % 20), 0)); break;
      case 2: b = Amount(random, exponent); break;
      default: b = Money::Multiply(a, 1 + std::ldexp(static_cast<double>(random() % 2000) - 1000, -45)); break;
    }
    Print(a, ' ');
    Print(b, ' ');
    Print(a + b, ' ');
    Print(loop::LoopAdd(a, b), ' ');
    Print(a - b, ' ');
    Print(loop::LoopSubtract(a, b), ' ');
    Print(Money::Multiply(a, b), ' ');
    Print(loop::LoopMultiply(a, b), ' ');
    std::printf("%d %d\n", Money::Greater(a, b) ? 1 : 0, Money::GreaterOrEqual(a, b) ? 1 : 0);
  }
  return 0;
}
