// The comparisons and the text without printf, each against the routine they replaced, kept
// here word for word as the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "core/money.hpp"
#include "core/money_digits.hpp"
#include "money_loop_reference.hpp"

namespace kindling {
namespace {

using P = MoneyPrefix;

// --- the replaced routines ---

using loop_reference::LoopFull;

// Writes no terminator and checks no bounds; the caller provides the room and advances by the
// returned length.
std::size_t Copy(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

// Takes fifteen significant digits from printf, then rounds those decimal digits half up. The
// double nearest 0.15 lies slightly below it, yet its fifteen digits read 1.50000000000000, so one
// decimal gives 0.2.
std::size_t PrintfRounded(double v, int decimals, char* out) {
  if (std::isnan(v)) return Copy("NaN", out);
  if (std::isinf(v)) return Copy(v < 0 ? "-Infinity" : "Infinity", out);
  // Slot 0 stays free for a carry: 999.95 at one decimal turns 9999 into 0000 and needs a 1 in
  // front, giving 1000.0.
  char digits[16];
  int count = 0;
  int exponent = 0;
  const double magnitude = std::fabs(v);
  if (magnitude != 0) {
    char scientific[40];
    std::snprintf(scientific, sizeof scientific, "%.14e", magnitude);
    const char* c = scientific;
    for (; *c != '\0' && *c != 'e' && *c != 'E'; ++c) {
      // Taking only digits skips the decimal separator, whatever character the locale uses.
      if (*c >= '0' && *c <= '9' && count < 15) digits[1 + count++] = *c;
    }
    if (*c != '\0') ++c;
    bool negativeExponent = false;
    if (*c == '-' || *c == '+') negativeExponent = *c++ == '-';
    for (; *c >= '0' && *c <= '9'; ++c) exponent = exponent * 10 + (*c - '0');
    if (negativeExponent) exponent = -exponent;
  }
  char* first = digits + 1;
  // The digits before the point plus the decimals wanted: 12.34 has exponent 1, so one decimal
  // keeps 3 digits, 12.3. A negative count means that even rounding up cannot reach the last place
  // shown, as with 0.004. At exactly zero it still can: 0.07 becomes 0.1.
  const int kept = exponent + 1 + decimals;
  if (count > 0 && kept < count) {
    if (kept < 0) {
      count = 0;
    } else {
      const bool up = first[kept] >= '5';
      count = kept;
      if (up) {
        int i = count - 1;
        while (i >= 0 && first[i] == '9') first[i--] = '0';
        if (i >= 0) {
          ++first[i];
        } else {
          *--first = '1';
          ++count;
          ++exponent;
        }
      }
    }
  }
  char* p = out;
  // Place 0 is the units and -1 the tenths. Places outside the stored digits read as zero, which
  // fills large numbers beyond their fifteenth digit.
  auto digitAt = [&](int place) {
    const int i = exponent - place;
    return i >= 0 && i < count ? first[i] : '0';
  };
  // No digits left means the value rounded to zero, so -0.04 prints as 0.0 without a sign.
  if (count > 0 && v < 0) *p++ = '-';
  if (count == 0 || exponent < 0) {
    *p++ = '0';
  } else {
    for (int place = exponent; place >= 0; --place) *p++ = digitAt(place);
  }
  if (decimals > 0) {
    *p++ = '.';
    for (int place = -1; place >= -decimals; --place) *p++ = count == 0 ? '0' : digitAt(place);
  }
  return static_cast<std::size_t>(p - out);
}

// Amounts without a step show no decimals, others one. NaN and infinities get no suffix, and a
// step without a name is written as its number, such as 1.5#1000.
std::string PrintfText(Money m) {
  char text[Money::kMaxTextLength];
  std::size_t length = 0;
  if (m.moneyPrefix == P::EMPTY || !std::isfinite(m.value)) {
    length = PrintfRounded(m.value, m.moneyPrefix == P::EMPTY ? 0 : 1, text);
  } else {
    length = PrintfRounded(m.value, 1, text);
    if (HasMoneyPrefixName(m.moneyPrefix)) {
      length += Copy(MoneyPrefixName(m.moneyPrefix), text + length);
    } else {
      const std::string step = "#" + std::to_string(static_cast<std::int32_t>(m.moneyPrefix));
      length += Copy(step, text + length);
    }
  }
  return std::string(text, length);
}

// --- random amounts of every kind the game meets, and some it should not ---

class Amounts {
 public:
  // A fixed seed repeats a failure within one build. Another compiler or library may draw other
  // amounts, because the order of evaluating arguments and the distribution's algorithm are not
  // fixed by the standard.
  explicit Amounts(std::uint64_t seed) : _random(seed) {}

  double Mantissa() {
    switch (Pick(8)) {
      case 0: return Uniform(1, 1000);  // normalised
      case 1: return std::round(Uniform(0, 10000)) / 100;  // cents: halves and near-halves
      // Multiples of 0.05, about half of them ending in a 5 at the second decimal, exactly where
      // rounding to one decimal is decided.
      case 2: return std::round(Uniform(0, 100000)) / 20 + (Pick(2) ? 0.05 : -0.05);
      // Exponents run from -1074 to 1025, so this yields subnormals at one end and infinity at the
      // other.
      case 3: return std::ldexp(Uniform(1, 2), static_cast<int>(Pick(2100)) - 1074);  // any exponent
      case 4: return Uniform(-1000, 1000);
      case 5: return std::nextafter(std::round(Uniform(1, 1000)), Pick(2) ? 0.0 : 2000.0);
      case 6: return Pick(2) ? 0.0 : -0.0;
      default: {
        std::uint64_t bits = _random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;  // NaN and infinities too
      }
    }
  }
  P Step() {
    switch (Pick(4)) {
      case 0: return static_cast<P>(Pick(70));  // named, MAX and a little past
      case 1: return static_cast<P>(Pick(140));  // past where the loop reaches infinity
      case 2: return static_cast<P>(static_cast<int>(Pick(6)) - 3);  // negative steps, as stored
      default: return static_cast<P>(Pick(2) ? std::numeric_limits<std::int32_t>::max() : Pick(32));
    }
  }
  // Two in three go through the constructor; the rest keep mantissa and step exactly as drawn.
  Money Amount() { return Pick(3) ? Money(Mantissa(), Step()) : Money::Unnormalised(Mantissa(), Step()); }
  std::uint64_t Pick(std::uint64_t n) { return _random() % n; }

 private:
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }
  std::mt19937_64 _random;
};

// The order of the amounts the pairs stand for, where the loop's full values can tell it: both
// finite, of different signs or more than 1e-12 apart (the loop rounds at most 256 times, each
// within 1.2e-16). Nothing where they cannot.
std::optional<int> OrderTheLoopCanTell(Money a, Money b) {
  const double x = LoopFull(a);
  const double y = LoopFull(b);
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  if ((x > 0) != (y > 0) || (x < 0) != (y < 0) || std::fabs(x - y) > 1e-12 * std::max(std::fabs(x), std::fabs(y))) {
    return (x > y) - (x < y);
  }
  return std::nullopt;
}

int Step(Money m) { return std::max(static_cast<int>(m.moneyPrefix), 0); }

// Comparisons go by the exact amounts, not the loop's rounding of them: past the double's range
// too, and between neighbours the loop would round together.
TEST(MoneyAgainstLoop, ComparisonsFollowTheExactAmountsAtEveryStep) {
  Amounts amounts(7);
  int mismatches = 0;
  int decided = 0;
  for (int i = 0; i < 2000000 && mismatches < 10; ++i) {
    const Money a = amounts.Amount();
    Money b = amounts.Amount();
    // Close pairs are where a shortcut would go wrong: the same, neighbours, one step apart.
    const std::uint64_t kind = amounts.Pick(4);
    switch (kind) {
      case 0: b = a; break;
      case 1: b = Money::Unnormalised(std::nextafter(a.value, amounts.Pick(2) ? 0.0 : 1e9), a.moneyPrefix); break;
      case 2: b = Money::Unnormalised(a.value * 1000, static_cast<P>(static_cast<std::int32_t>(a.moneyPrefix) - 1)); break;
      default: break;
    }
    std::optional<int> order;
    if (std::isnan(a.value) || std::isnan(b.value)) {
      order = std::nullopt;  // unordered: every comparison false
    } else if (std::isinf(a.value) || std::isinf(b.value)) {
      const double x = std::isinf(a.value) ? a.value : 0;
      const double y = std::isinf(b.value) ? b.value : 0;
      order = (x > y) - (x < y);
    } else if (Step(a) == Step(b)) {
      order = (a.value > b.value) - (a.value < b.value);
    } else if (kind == 2 && Step(a) == Step(b) + 1 && std::isfinite(b.value)) {
      const double error = std::fma(a.value, 1000, -b.value);  // exact: a * 1000 against b
      order = (error > 0) - (error < 0);
    } else {
      order = OrderTheLoopCanTell(a, b);
      if (!order) continue;
    }
    ++decided;
    const bool greater = order && *order > 0;
    const bool less = order && *order < 0;
    if (Money::Greater(a, b) != greater || Money::Less(a, b) != less || Money::GreaterOrEqual(a, b) != (order && *order >= 0)) {
      ++mismatches;
      ADD_FAILURE() << a.value << " step " << static_cast<int>(a.moneyPrefix) << " against " << b.value << " step "
                    << static_cast<int>(b.moneyPrefix);
    }
  }
  EXPECT_GT(decided, 1800000);  // the reference skips few pairs
  // Past the double's range, where every full value is infinite.
  EXPECT_TRUE(Money(2, static_cast<P>(400)) > Money(1, static_cast<P>(400)));
  EXPECT_TRUE(Money(1, static_cast<P>(401)) > Money(999, static_cast<P>(400)));
  EXPECT_TRUE(Money(1e300, static_cast<P>(400)) < Money(std::numeric_limits<double>::infinity()));
}

TEST(MoneyAgainstLoop, TextIsWhatPrintfMadeOnAMillionAmounts) {
  Amounts amounts(11);
#if defined(__SANITIZE_ADDRESS__)
  // The seed is the same, so this shorter run covers the first tenth of the amounts of the full
  // one.
  constexpr int kAmounts = 100000;
#else
  constexpr int kAmounts = 1000000;
#endif
  int mismatches = 0;
  for (int i = 0; i < kAmounts && mismatches < 10; ++i) {
    const Money m = amounts.Amount();
    const std::string expected = PrintfText(m);
    if (m.ToString() != expected) {
      ++mismatches;
      ADD_FAILURE() << m.value << " step " << static_cast<int>(m.moneyPrefix) << ": " << m.ToString() << " instead of "
                    << expected;
    }
  }
}

// The digit routine against printf over every exponent.
TEST(MoneyAgainstLoop, ExactDigitsAreWhatPrintfShows) {
  // Relies on fixed positions: one digit, the separator, fourteen digits, then e at index 16 and
  // the signed exponent after it. A negative v would shift them all.
  auto printfDigits = [](double v, char (&digits)[15]) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", v);
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, 14);
    return std::atoi(text + 17);
  };
  auto check = [&](double v) {
    char ours[15];
    char theirs[15];
    const int exponent = SignificantDigits(v, ours);
    const int expected = printfDigits(v, theirs);
    const bool same = exponent == expected && std::memcmp(ours, theirs, sizeof ours) == 0;
    EXPECT_TRUE(same) << v << ": " << std::string(ours, 15) << "e" << exponent << " instead of "
                      << std::string(theirs, 15) << "e" << expected;
    return same;
  };
  // Exact ties at the sixteenth digit go to the even neighbour; the extremes of the range.
  for (double v : {100000000000000.5, 100000000000001.5, 999999999999999.5, 0.5, 1.0, 999.95, 1e15, 1e16,
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::denorm_min(), 1e-13, 9.99999999999999e-14, 123456789012345678.0}) {
    // For example, 999999999999999.5 lies exactly halfway and goes up to the even neighbour, so
    // the digits become a 1 and fourteen zeros and the exponent rises from 14 to 15.
    check(v);
  }
  std::mt19937_64 random(3);
  int mismatches = 0;
  for (int i = 0; i < 200000 && mismatches < 10; ++i) {
    // Clears the sign bit, since the fixed positions above allow no minus sign.
    std::uint64_t bits = random() & ~(1ULL << 63);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // A skipped draw still uses up a round, so slightly fewer than 200000 values are compared.
    if (!std::isfinite(v) || v == 0) continue;
    // Most in the range money prints; the rest anywhere.
    if (i % 4 != 0) v = std::ldexp(1.0 + static_cast<double>(bits % 1000000) / 1e6, static_cast<int>(bits % 60) - 20);
    if (!check(v)) ++mismatches;
  }
}

}  // namespace
}  // namespace kindling
