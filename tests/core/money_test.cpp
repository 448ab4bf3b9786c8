/*
 * Checks amounts held as a mantissa and a step, where each step stands for a factor of 1000.
 * Construction and arithmetic bring the pair to a normal form, while Unnormalised keeps it as
 * given, so the tables can tell the two apart. Comparisons and arithmetic go through the full
 * value, but CanMinus looks at the stored pair, and the two can therefore disagree on a pair that
 * was never normalised.
 */
#include "core/money.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kindling {
namespace {

using P = MoneyPrefix;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// States an expected mantissa and step without going through a Money constructor, which would
// normalise the expectation too.
struct Pair {
  double value;
  P prefix;
};

// The mantissa may differ by a few units in the last place, but the step must match exactly.
void ExpectPair(Money m, Pair expected) {
  EXPECT_DOUBLE_EQ(m.value, expected.value);
  EXPECT_EQ(m.moneyPrefix, expected.prefix);
}

TEST(Money, ConstructionNormalises) {
  struct Case {
    Pair in;
    Pair out;
  };
  // A mantissa of 1000 or more moves up a step, and one between 0 and 1 moves down until it
  // reaches 1 or the step is EMPTY. So 1500 M becomes 1.5 B, and 5e-7 M passes 5e-4 K and ends as
  // 0.5 EMPTY. Zero and negative mantissas keep their step. 1e177 is 59 factors of 1000, hence
  // step 59.
  const Case cases[] = {
      {{1000, P::EMPTY}, {1, P::K}},
      {{999.999, P::EMPTY}, {999.999, P::EMPTY}},
      {{0, P::EMPTY}, {0, P::EMPTY}},
      {{0.4, P::EMPTY}, {0.4, P::EMPTY}},
      {{0.5, P::K}, {500, P::EMPTY}},
      {{1500, P::M}, {1.5, P::B}},
      {{5e-7, P::M}, {0.5, P::EMPTY}},  // steps down to EMPTY and stops there
      {{2.5e18, P::EMPTY}, {2.5, P::aa}},
      {{-5000, P::EMPTY}, {-5000, P::EMPTY}},  // negative mantissas stay as they are
      {{-0.5, P::K}, {-0.5, P::K}},
      {{0, P::M}, {0, P::M}},
      {{1e177, P::EMPTY}, {1, static_cast<P>(59)}},  // keeps counting past MAX
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.value << " step " << static_cast<int>(c.in.prefix));
    ExpectPair(Money(c.in.value, c.in.prefix), c.out);
    // The constructor without a step must act as if EMPTY had been given.
    if (c.in.prefix == P::EMPTY) ExpectPair(Money(c.in.value), c.out);
    // Normalising in place must give the same pair as the constructor does.
    Money m = Money::Unnormalised(c.in.value, c.in.prefix);
    Money::UpdateToConvention(m);
    ExpectPair(m, c.out);
  }
  ExpectPair(Money(), {0, P::EMPTY});
  // Starts from a step other than EMPTY, because normalising a zero leaves its step alone and only
  // the reset clears it.
  Money reset(3, P::T);
  reset.ResetMoney();
  ExpectPair(reset, {0, P::EMPTY});
}

TEST(Money, NormalisingNonFiniteOrExtremeAmountsTerminates) {
  // Infinity divided by 1000 is still infinity, so stepping until the mantissa drops below 1000
  // would never end. The unchanged K shows that no step was counted.
  Money inf(kInf, P::K);
  EXPECT_TRUE(std::isinf(inf.value) && inf.value > 0);
  EXPECT_EQ(inf.moneyPrefix, P::K);
  Money negInf(-kInf, P::K);
  EXPECT_TRUE(std::isinf(negInf.value) && negInf.value < 0);
  EXPECT_TRUE(std::isnan(Money(kNaN, P::M).value));
  // A stored step at the top of the range cannot overflow.
  const auto top = static_cast<P>(std::numeric_limits<std::int32_t>::max());
  // One more step would overflow the 32-bit integer, so here the mantissa stays above 1000.
  ExpectPair(Money(5000, top), {5000, top});
  // The full-value loop stops once the value no longer changes.
  EXPECT_TRUE(std::isinf(Money::Unnormalised(1, top).Purge()));
  // Zero never changes when multiplied, so the loop can stop at once. From 1 the product passes
  // the largest double at the 103rd factor of 1000 and then stays infinite. Without the early stop
  // either call would go round more than two billion times.
  EXPECT_EQ(Money::Unnormalised(0, top).Purge(), 0);
}

TEST(Money, FullValueIsOneMultiplicationPerStep) {
  // Compared exactly and not within a tolerance, with the expected values written as the same
  // chain of multiplications by 1000.
  EXPECT_EQ(Money(1.5, P::M).Purge(), 1.5 * 1000 * 1000);
  EXPECT_EQ(Money::Purge(Money(2.5, P::aa)), 2.5 * 1000 * 1000 * 1000 * 1000 * 1000 * 1000);
  EXPECT_EQ(Money(7.25, P::B).ToDouble(), 7.25e9);
  EXPECT_EQ(Money::Unnormalised(1500, P::EMPTY).Purge(), 1500);   // EMPTY returns the mantissa
  EXPECT_EQ(Money::Unnormalised(0.5, P::K).Purge(), 500);
  EXPECT_EQ(Money::Unnormalised(3, static_cast<P>(-2)).Purge(), 3);  // no steps below EMPTY
}

TEST(Money, ToIntTruncatesAndSaturates) {
  // Converting a double outside the int range is undefined in C++, so the limits have to be
  // applied before the cast. Fractions are cut towards zero: 1234.9 gives 1234 and -1234.9 gives
  // -1234. NaN has no nearest integer and gives 0. The lowest value is written as a difference
  // because 2147483648 does not fit a 32-bit int.
  const struct {
    Money m;
    std::int32_t expected;
  } cases[] = {
      {Money(3.0e9), 2147483647},
      {Money(-3.0e9), -2147483647 - 1},
      {Money(2147483647.9), 2147483647},
      {Money(1234.9), 1234},
      {Money(-1234.9), -1234},
      {Money(1.5, P::M), 1500000},
      {Money(kNaN), 0},
      {Money(kInf, P::K), 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m.value);
    EXPECT_EQ(c.m.ToInt(), c.expected);
  }
}

TEST(Money, ArithmeticWorksOnFullValuesAndNormalises) {
  // Operands may have different steps, since both are brought to full values first. 5B - 500 is
  // 4999999500, which normalises to 4.9999995 B. 1K - 6K stays -5000 at EMPTY, because negative
  // results are not moved up a step. Multiplying by 1 still normalises: 1500 K comes out as 1.5 M.
  const struct {
    const char* name;
    Money result;
    Pair expected;
  } cases[] = {
      {"1.5K + 2.5K", Money(1.5, P::K) + Money(2.5, P::K), {4, P::K}},
      {"Add 999 + 1", Money::Add(Money(999), Money(1)), {1, P::K}},
      {"Add M + K", Money::Add(Money(1, P::M), Money(500, P::K)), {1.5, P::M}},
      {"2K - 1.5K", Money(2, P::K) - Money(1.5, P::K), {500, P::EMPTY}},
      {"5B - 500", Money(5, P::B) - Money(500), {4.9999995, P::B}},
      {"100 - 250", Money(100) - Money(250), {-150, P::EMPTY}},
      {"1K - 6K", Money(1, P::K) - Money(6, P::K), {-5000, P::EMPTY}},
      {"1.5K * 2f", Money(1.5, P::K) * 2.0f, {3, P::K}},
      {"600 * 2f", Money(600) * 2.0f, {1.2, P::K}},
      {"2K * 0.25f", Money(2, P::K) * 0.25f, {500, P::EMPTY}},
      {"unnormalised 0.5K * 1f", Money::Unnormalised(0.5, P::K) * 1.0f, {500, P::EMPTY}},
      {"Multiply 2K by 1.5", Money::Multiply(Money(2, P::K), 1.5), {3, P::K}},
      {"Multiply by 1.0 normalises", Money::Multiply(Money::Unnormalised(1500, P::K), 1.0), {1.5, P::M}},
      {"Multiply 2K by 3K", Money::Multiply(Money(2, P::K), Money(3, P::K)), {6, P::M}},
      {"Division 3K by 3", Money::Division(Money(3, P::K), 3.0), {1, P::K}},
      {"Division 1K by 70", Money::Division(Money(1, P::K), 70.0), {1000.0 / 70.0, P::EMPTY}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPair(c.result, c.expected);
  }
  // Dividing one amount by another gives a plain ratio and not an amount: 3000 / 1500 is 2.
  EXPECT_FLOAT_EQ(Money::Division(Money(3, P::K), Money(1.5, P::K)), 2.0f);
  // Division by zero behaves as the double does.
  EXPECT_TRUE(std::isinf(Money::Division(Money(1, P::K), 0.0).value));
  EXPECT_TRUE(std::isnan(Money::Division(Money(0), Money(0))));
}

TEST(Money, OperandsStayUnchanged) {
  const Money a(1.5, P::K);
  // Deliberately not normalised: an operator that normalised its operand in place would turn 0.5 K
  // into 500 EMPTY and show up below.
  const Money b = Money::Unnormalised(0.5, P::K);
  (void)(a + b);
  (void)(a - b);
  (void)(b * 3.0f);
  (void)Money::Multiply(b, a);
  ExpectPair(a, {1.5, P::K});
  ExpectPair(b, {0.5, P::K});
}

TEST(Money, ComparisonsUseFullValues) {
  // The unnormalised rows would come out the other way if the steps were compared first: 1500 at
  // EMPTY beats 1 K because 1500 > 1000, and 0.5 K loses to 600 because 500 < 600.
  const struct {
    Money a;
    Money b;
    bool greater;
    bool less;
    bool greaterOrEqual;
  } cases[] = {
      {Money(1, P::K), Money(999), true, false, true},
      {Money(999), Money(1, P::K), false, true, false},
      {Money(5, P::M), Money(5, P::M), false, false, true},
      {Money::Unnormalised(1500, P::EMPTY), Money(1, P::K), true, false, true},
      {Money::Unnormalised(0.5, P::K), Money(600), false, true, false},
      {Money(-150), Money(0), false, true, false},
  };
  // The operators and the named functions share one expectation, so they cannot drift apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.ToString() << " vs " << c.b.ToString());
    EXPECT_EQ(c.a > c.b, c.greater);
    EXPECT_EQ(Money::Greater(c.a, c.b), c.greater);
    EXPECT_EQ(c.a < c.b, c.less);
    EXPECT_EQ(Money::Less(c.a, c.b), c.less);
    EXPECT_EQ(Money::GreaterOrEqual(c.a, c.b), c.greaterOrEqual);
  }
}

TEST(Money, CanMinusJudgesTheStoredPairSuffixFirst) {
  // The higher step wins and the mantissas count only when the steps are equal, so 4.9 M does not
  // cover 5 M. The answer matches the real amounts only for normalised pairs: 1500 at EMPTY is
  // worth more than 1 K and still does not cover it. A negative balance is refused before that,
  // even where the price is lower still, as with -150 against -500.
  const struct {
    Money have;
    Money price;
    bool expected;
  } cases[] = {
      {Money(1, P::K), Money(999), true},
      {Money(999), Money(1, P::K), false},
      {Money(5, P::M), Money(5, P::M), true},
      {Money(4.9, P::M), Money(5, P::M), false},
      {Money(1, P::B), Money(999, P::M), true},
      {Money(0), Money(0), true},
      {Money(-150), Money(-500), false},  // a negative balance covers nothing
      {Money(-150), Money(0), false},
      // A stored, unnormalised pair is judged by its suffix first: 0.5K covers 999.
      {Money::Unnormalised(0.5, P::K), Money(999), true},
      {Money::Unnormalised(1500, P::EMPTY), Money(1, P::K), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.have.ToString() << " covers " << c.price.ToString());
    EXPECT_EQ(Money::CanMinus(c.have, c.price), c.expected);
  }
}

}  // namespace
}  // namespace kindling
