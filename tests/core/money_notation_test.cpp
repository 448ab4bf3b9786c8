/*
 * Checks the text of amounts in the suffix, scientific and engineering notations, first through
 * WriteMoney with the notation passed in, then through ToString and ToChars, which follow a
 * notation set beforehand. A table fixes expected texts, and a randomised test writes the same
 * amounts twice in opposite orders, so a kept text returned for the wrong amount shows up. The
 * shown notation outlives the test that sets it, so that test has to end on suffixes.
 */
#include "core/money_notation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/money.hpp"

namespace kindling {
namespace {

using P = MoneyPrefix;

// The text is copied into a string so that it outlives the local buffer.
std::string Written(const Money& m, MoneyNotation notation) {
  std::array<char, Money::kMaxTextLength> buffer{};
  return std::string(WriteMoney(m, notation, buffer));
}

TEST(MoneyNotation, WritesEachAmountInEachNotation) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The exponent is three times the step plus the mantissa's own: 20 at step 1234 gives 3702 + 1,
  // so 2.00e3703. Rounding can carry: 999950 is 999.95K, which suffixes leave as 1000.0K while
  // engineering moves on to 1.0e6.
  const struct {
    Money m;
    const char* suffixes;
    const char* scientific;
    const char* engineering;
  } cases[] = {
      {Money(0), "0", "0", "0"},
      {Money(0.4), "0", "0", "0"},
      {Money(1e-300), "0", "0", "0"},
      {Money(999), "999", "999", "999"},
      {Money(999.5), "1000", "1000", "1000"},  // whole below 1000, rounded as the suffixes round
      {Money(-150), "-150", "-150", "-150"},
      {Money(1000), "1.0K", "1.00e3", "1.0e3"},
      {Money(1234), "1.2K", "1.23e3", "1.2e3"},
      {Money(12345678), "12.3M", "1.23e7", "12.3e6"},
      {Money(123450), "123.5K", "1.23e5", "123.5e3"},  // a tie goes away from zero
      {Money(999500), "999.5K", "1.00e6", "999.5e3"},  // the scientific carry
      {Money(999950), "1000.0K", "1.00e6", "1.0e6"},   // the engineering carry moves a group up
      {Money(std::nextafter(2.45, 0.0), P::K), "2.5K", "2.45e3", "2.5e3"},  // noise below 2.45
      {Money(1.23, P::jj), "1.2jj", "1.23e45", "1.2e45"},
      {Money(123.4, P::ii), "123.4ii", "1.23e44", "123.4e42"},
      {Money(999.96, P::zzz), "1000.0zzz", "1.00e174", "1.0e174"},
      {Money(1, P::MAX), "1.0MAX", "1.00e174", "1.0e174"},
      {Money(20, static_cast<P>(1234)), "20.0#1234", "2.00e3703", "20.0e3702"},  // past the double's range
      {Money(-5000), "-5000", "-5.00e3", "-5.0e3"},
      {Money::Unnormalised(1500, P::K), "1500.0K", "1.50e6", "1.5e6"},
      {Money::Unnormalised(0.5, P::K), "0.5K", "500", "500"},
      {Money::Unnormalised(1e20, P::EMPTY), "100000000000000000000", "1.00e20", "100.0e18"},
      {Money::Unnormalised(1, static_cast<P>(-1)), "1.0#-1", "1", "1"},  // a negative step counts as none
      {Money(nan), "NaN", "NaN", "NaN"},
      {Money(inf, P::K), "Infinity", "Infinity", "Infinity"},
      {Money(-inf), "-Infinity", "-Infinity", "-Infinity"},
  };
  for (const auto& c : cases) {
    const std::string pair = std::to_string(c.m.value) + " step " + std::to_string(static_cast<int>(c.m.moneyPrefix));
    EXPECT_EQ(Written(c.m, MoneyNotation::Suffixes), c.suffixes) << pair;
    EXPECT_EQ(Written(c.m, MoneyNotation::Scientific), c.scientific) << pair;
    EXPECT_EQ(Written(c.m, MoneyNotation::Engineering), c.engineering) << pair;
  }
}

// The texts written last are kept by amount: written again, in any order and notation, each
// is what it was the first time, and a kept text never fills a buffer too short for it.
TEST(MoneyNotation, KeptTextsAreTheTextsOfTheirOwnAmounts) {
  std::mt19937_64 random(5);
  std::vector<Money> amounts;
  for (int i = 0; i < 1000; ++i) {
    amounts.push_back(Money(std::uniform_real_distribution<double>(0, 1000)(random), static_cast<MoneyPrefix>(random() % 70)));
  }
  // The two zeros compare equal but differ in their sign bit, so keeping texts by value and
  // keeping them by bits would treat them differently.
  amounts.push_back(Money::Unnormalised(0.0, MoneyPrefix::EMPTY));
  amounts.push_back(Money::Unnormalised(-0.0, MoneyPrefix::EMPTY));
  constexpr MoneyNotation kAll[] = {MoneyNotation::Suffixes, MoneyNotation::Scientific, MoneyNotation::Engineering};
  // Texts lie flat, three per amount in the order of kAll: amount 2 in Engineering is at 2 * 3 + 2
  // = 8.
  std::vector<std::string> first;
  for (const Money& m : amounts) {
    for (MoneyNotation n : kAll) first.push_back(Written(m, n));
  }
  // The index is tested before it is decremented, so the body runs from size - 1 down to 0 and the
  // unsigned value is never used after wrapping.
  for (std::size_t i = amounts.size(); i-- > 0;) {
    for (std::size_t k = 3; k-- > 0;) {
      ASSERT_EQ(Written(amounts[i], kAll[k]), first[i * 3 + k]) << amounts[i].value << " step " << static_cast<int>(amounts[i].moneyPrefix);
      std::array<char, 3> small{};
      // This comes right after a full write of the same amount, when its text is most likely to be
      // kept. "999" fits the three characters; "1.2K" does not and must give an empty result, not
      // a cut one.
      EXPECT_EQ(WriteMoney(amounts[i], kAll[k], small).size(), first[i * 3 + k].size() <= 3 ? first[i * 3 + k].size() : 0);
    }
  }
}

TEST(MoneyNotation, TextFollowsTheShownNotationAndTooShortBuffersGetNothing) {
  const Money m(12345678);
  SetShownMoneyNotation(MoneyNotation::Engineering);
  EXPECT_EQ(m.ToString(), "12.3e6");
  // One character short of "12.3e6".
  std::array<char, 5> small{};
  EXPECT_TRUE(m.ToChars(small).empty());
  SetShownMoneyNotation(MoneyNotation::Scientific);
  EXPECT_EQ(m.ToString(), "1.23e7");
  // Restores the notation that other tests rely on without setting it. The checks above are
  // EXPECTs, so a failure there still reaches this line.
  SetShownMoneyNotation(MoneyNotation::Suffixes);
  EXPECT_EQ(m.ToString(), "12.3M");
}

}  // namespace
}  // namespace kindling
