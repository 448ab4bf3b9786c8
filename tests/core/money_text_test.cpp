/*
 * Pins down the two text forms of an amount: the one shown to the player and the JSON one kept in
 * saves. Display tests cover rounding, suffixes, buffer limits and independence from the locale.
 * Storage tests compare the JSON with the library's own output, read random amounts back bit for
 * bit, and feed in malformed text that must be refused with a log message. The random tests use
 * fixed seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

using P = MoneyPrefix;

// Rounding starts from 15 significant digits, not from the exact double: 2.4499999999999997
// becomes 2.45000000000000, a tie, and then 2.5. Amounts built with the constructor are normalised
// first, so 0.04K prints as 40, while Unnormalised keeps the pair as given and prints 0.5K.
TEST(MoneyText, PrintsRoundedHalfAwayFromZeroWithSuffix) {
  const struct {
    Money m;
    const char* expected;
  } cases[] = {
      {Money(999), "999"},
      {Money(0), "0"},
      {Money(0.4), "0"},
      {Money(0.5), "1"},
      {Money(2.5), "3"},  // a tie goes away from zero, not to even
      {Money(999.5), "1000"},
      {Money(-150), "-150"},
      {Money(-2.5), "-3"},
      {Money(-0.4), "0"},  // never "-0"
      {Money(-0.0), "0"},
      {Money(-5000), "-5000"},
      {Money(1234), "1.2K"},
      {Money(1000000), "1.0M"},
      {Money(12000000), "12.0M"},
      {Money(2.5e18), "2.5aa"},
      {Money(999950), "1000.0K"},  // rounding after normalisation
      {Money(1.25, P::K), "1.3K"},
      {Money(1.45, P::K), "1.5K"},  // the double is just below 1.45; the player reads 1.45
      {Money(std::nextafter(2.45, 0.0), P::K), "2.5K"},  // arithmetic noise, 2.4499999999999997
      {Money(4.9999995, P::B), "5.0B"},
      {Money(0.04, P::K), "40"},
      {Money(1, P::zz), "1.0zz"},
      {Money(1, P::aaa), "1.0aaa"},
      {Money(999.94, P::zzz), "999.9zzz"},
      {Money(1, P::MAX), "1.0MAX"},
      {Money(1, static_cast<P>(59)), "1.0#59"},  // past MAX the step prints as its number, marked
      {Money(20, static_cast<P>(1234)), "20.0#1234"},
      {Money::Unnormalised(0.5, P::K), "0.5K"},
      {Money::Unnormalised(1500, P::K), "1500.0K"},
      {Money::Unnormalised(-2, P::K), "-2.0K"},
      {Money::Unnormalised(1, static_cast<P>(-1)), "1.0#-1"},
      {Money::Unnormalised(1e20, P::EMPTY), "100000000000000000000"},
      {Money(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {Money(std::numeric_limits<double>::infinity(), P::K), "Infinity"},
      {Money(-std::numeric_limits<double>::infinity()), "-Infinity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m.value << " step " << static_cast<int>(c.m.moneyPrefix));
    EXPECT_EQ(c.m.ToString(), c.expected);
    // ToChars is held to the same text as ToString, in a buffer of the largest size a text can
    // need.
    std::array<char, Money::kMaxTextLength> buffer{};
    EXPECT_EQ(c.m.ToChars(buffer), c.expected);
  }
}

TEST(MoneyText, BufferFormFitsTheLongestTextAndRefusesShortBuffers) {
  // The longest text is a sign, 309 whole digits, a point, one decimal and "#-2147483648": 1 + 309
  // + 2 + 12 = 324 characters. A change to the format that lengthens any of these has to raise
  // kMaxTextLength too.
  const Money longest =
      Money::Unnormalised(-std::numeric_limits<double>::max(), static_cast<P>(std::numeric_limits<std::int32_t>::min()));
  const std::string text = longest.ToString();
  EXPECT_EQ(text.size(), Money::kMaxTextLength);
  // The largest double, 1.7976931348623157e308, is cut to 15 digits ending in 232; places after
  // those are filled with zeros.
  EXPECT_EQ(text.substr(0, 17), "-1797693134862320");

  // Exactly four characters, so the text must fit without a terminating null.
  char exact[4];
  EXPECT_EQ(Money(1.5, P::K).ToChars(exact), "1.5K");
  char shortBuffer[3];
  EXPECT_TRUE(Money(1.5, P::K).ToChars(shortBuffer).empty());
}

TEST(MoneyText, IgnoresTheProcessLocale) {
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
    // The names of installed locales differ between systems, so the first one that is accepted is
    // used. A refused name returns null and leaves the locale as it was, so nothing needs
    // restoring before the skip below.
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      comma = name;
      break;
    }
  }
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::string text = Money(1.25, P::K).ToString();
  const std::string json = Money(1.5, P::M).ToJson();
  // A reader that followed the locale, as strtod does, would stop at the point and give 1.
  const auto read = Money::FromJson(R"({"value":1.25,"moneyPrefix":1})");
  // The locale belongs to the whole process, so it is put back before any check: a failing ASSERT
  // leaves the function at once and would leave the decimal comma to later tests.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(text, "1.3K");
  EXPECT_EQ(json, R"({"value":1.5,"moneyPrefix":2})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->value, 1.25);
}

TEST(MoneyStorage, WritesValueThenPrefixWithoutSpaces) {
  EXPECT_EQ(Money(1500000).ToJson(), R"({"value":1.5,"moneyPrefix":2})");
  EXPECT_EQ(Money().ToJson(), R"({"value":0.0,"moneyPrefix":0})");
  EXPECT_EQ(Money(-150).ToJson(), R"({"value":-150.0,"moneyPrefix":0})");
}

// The text written without allocating is the JSON library's own: older saves and save codes
// hold that text, and a save compares it with what is stored.
TEST(MoneyStorage, WritesTheMantissaAsTheJsonLibraryDumpsIt) {
  std::mt19937_64 random(20270104);
  // Steps span the full 32-bit range, including negative ones and those without a name.
  std::uniform_int_distribution<std::int32_t> step(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  std::vector<double> mantissas = {0.0, -0.0, 0.1, 1e20, 1e21, -1e-7, 5e-324, 1.7976931348623157e308,
                                   std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  // Raw bit patterns reach every kind of double, NaN and infinities included; the library dumps
  // those as null.
  for (int i = 0; i < 2000; ++i) mantissas.push_back(std::bit_cast<double>(random()));
  for (const double mantissa : mantissas) {
    // The members are set directly so that no constructor normalises the pair before it is
    // written.
    Money amount;
    amount.value = mantissa;
    amount.moneyPrefix = static_cast<P>(step(random));
    const std::string expected = R"({"value":)" + nlohmann::json(mantissa).dump() + R"(,"moneyPrefix":)" +
                                 std::to_string(static_cast<std::int32_t>(amount.moneyPrefix)) + "}";
    EXPECT_EQ(amount.ToJson(), expected);
  }
}

TEST(MoneyStorage, ReadsBackTheSameDoubleAndPairWithoutNormalising) {
  std::mt19937_64 random(20240607);
  std::uniform_int_distribution<std::int32_t> step(-3, 70);
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns cover every exponent, subnormals and negative zero.
    double value;
    // Non-finite values are drawn again because they are stored as null, which FromJson refuses.
    do {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    const Money stored = Money::Unnormalised(value, static_cast<P>(step(random)));
    const std::string text = stored.ToJson();
    const auto read = Money::FromJson(text);
    ASSERT_TRUE(read.has_value()) << text;
    // Bytes are compared because == would accept 0.0 in place of -0.0.
    ASSERT_EQ(std::memcmp(&read->value, &stored.value, sizeof value), 0) << text;
    ASSERT_EQ(read->moneyPrefix, stored.moneyPrefix) << text;
  }
  // Half a K must stay 0.5 at step 1 and not turn into 500 at step 0.
  const auto unnormalised = Money::FromJson(R"({"value":0.5,"moneyPrefix":1})");
  ASSERT_TRUE(unnormalised.has_value());
  EXPECT_EQ(unnormalised->value, 0.5);
  EXPECT_EQ(unnormalised->moneyPrefix, P::K);
  // Written elsewhere with spaces, another member order or an integer mantissa.
  const auto relaxed = Money::FromJson(R"( { "moneyPrefix" : 2, "value" : 3 } )");
  ASSERT_TRUE(relaxed.has_value());
  EXPECT_EQ(relaxed->value, 3);
  EXPECT_EQ(relaxed->moneyPrefix, P::M);
}

// A stored amount needs both members, a numeric value and an integer step within 32 bits.
// 2147483648 and -2147483649 lie just outside that range, and 18446744073709551615 would turn into
// -1 if it were simply narrowed.
TEST(MoneyStorage, RejectsTextThatIsNoStoredAmount) {
  const char* cases[] = {
      "",
      "{",
      "null",
      "[1.5,2]",
      "1.5",
      R"({"value":1.5})",
      R"({"moneyPrefix":2})",
      R"({"value":"1.5","moneyPrefix":2})",
      R"({"value":true,"moneyPrefix":2})",
      R"({"value":null,"moneyPrefix":2})",  // how a non-finite mantissa is written
      R"({"value":1.5,"moneyPrefix":2.5})",
      R"({"value":1.5,"moneyPrefix":"2"})",
      R"({"value":1.5,"moneyPrefix":2147483648})",
      R"({"value":1.5,"moneyPrefix":-2147483649})",
      R"({"value":1.5,"moneyPrefix":18446744073709551615})",
      R"({"value":1.5,"moneyPrefix":2} trailing)",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Cleared for each text, so the message found below comes from this one and not from an
    // earlier case.
    Log::Clear();
    EXPECT_FALSE(Money::FromJson(text).has_value());
    EXPECT_TRUE(Log::Contains("Stored amount does not parse"));
  }
  // An infinite amount can be written, but its null value is among the texts refused above, so it
  // does not survive a round trip.
  EXPECT_EQ(Money(std::numeric_limits<double>::infinity(), P::K).ToJson(), R"({"value":null,"moneyPrefix":1})");
}

}  // namespace
}  // namespace kindling
