#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/money_prefix.hpp"

namespace kindling {

// An amount of soft currency: a mantissa and a magnitude of 1000^moneyPrefix, so totals grow far
// past any integer and print compactly (1.5K, 12.0M, 3.4aa). Arithmetic works on mantissas and
// steps (core/money_scale.hpp), rounding once or twice whatever the magnitude, so it goes on past
// the double's range; every operation returns a fresh normalised amount. A plain value: copying
// is free and nothing here allocates except ToString and the JSON text.
class Money {
 public:
  // Long enough for any amount: sign, 309 integer digits, ".0" and a numbered suffix ("#" and
  // up to 11 characters).
  static constexpr std::size_t kMaxTextLength = 1 + 309 + 2 + 1 + 11;

  // Public like the authors' other scene values; set them directly (or use Unnormalised) to keep
  // an amount exactly as written.
  double value = 0.0;
  MoneyPrefix moneyPrefix = MoneyPrefix::EMPTY;

  constexpr Money() = default;
  explicit Money(double mantissa) : value(mantissa) {
    if (!Plain(*this)) UpdateToConvention(*this);
  }
  Money(double mantissa, MoneyPrefix prefix) : value(mantissa), moneyPrefix(prefix) {
    if (!Plain(*this)) UpdateToConvention(*this);
  }

  // The pair as given, as the scene and saved progress hold it; normalised by the next operation.
  static constexpr Money Unnormalised(double mantissa, MoneyPrefix prefix) {
    Money m;
    m.value = mantissa;
    m.moneyPrefix = prefix;
    return m;
  }

  void ResetMoney() { *this = Money(); }

  // The full value: the mantissa times 1000 once per step, in that order of multiplications.
  double Purge() const;
  static double Purge(Money m) { return m.Purge(); }
  double ToDouble() const { return Purge(); }
  // The full value truncated toward zero, saturated to the int range; not-a-number gives 0.
  std::int32_t ToInt() const;

  // Mantissa below 1000 and, above EMPTY, at least 1. Zero and negative mantissas stay as they are.
  static void UpdateToConvention(Money& m);

  static Money Add(const Money& a, const Money& b);
  static Money Multiply(const Money& a, double factor);
  static Money Multiply(const Money& a, const Money& b);
  static Money Division(const Money& a, double divisor);
  static float Division(const Money& a, const Money& b);

  // As the exact amounts compare (a negative step counting as none, as in the full value); any
  // comparison with not-a-number is false.
  static bool Greater(const Money& a, const Money& b) {
    if (Plain(a) && Plain(b)) return a.moneyPrefix != b.moneyPrefix ? a.moneyPrefix > b.moneyPrefix : a.value > b.value;
    return Order(a, b) == 1;
  }
  static bool Less(const Money& a, const Money& b) { return Greater(b, a); }
  static bool GreaterOrEqual(const Money& a, const Money& b) {
    if (Plain(a) && Plain(b)) return a.moneyPrefix != b.moneyPrefix ? a.moneyPrefix > b.moneyPrefix : a.value >= b.value;
    return Order(a, b) >= 0;
  }

  // Whether `have` covers `price`, judged on the stored pair (suffix first), as the purchase
  // buttons ask it; right for normalised amounts. A negative balance covers nothing.
  static bool CanMinus(Money have, Money price);

  // In the player's notation (core/money_notation.hpp); with suffixes "999" without one, "1.2K"
  // with one: rounded half away from zero, always with '.', whatever the process locale. Steps
  // past MAX print as '#' and their number ("1.0#59"); non-finite amounts as "NaN", "Infinity"
  // or "-Infinity".
  std::string ToString() const;
  // The same text written into `out`, without allocating; empty when `out` is too short
  // (kMaxTextLength always fits).
  std::string_view ToChars(std::span<char> out) const;

  // Stored form: {"value":<mantissa>,"moneyPrefix":<step>}, the mantissa with enough digits to
  // read back the same double. A non-finite mantissa is written as null and does not read back.
  std::string ToJson() const;
  // The same text written into `out`, without allocating (kMaxJsonLength always fits).
  static constexpr std::size_t kMaxJsonLength = 64;
  std::string_view JsonChars(std::span<char, kMaxJsonLength> out) const;
  // The stored pair as written, not normalised; nothing (and a log line) when the text is not a
  // stored amount.
  static std::optional<Money> FromJson(std::string_view text);

 private:
  // Not negative and on the convention, as nearly every amount is: ordered by step, then
  // mantissa, inline (comparisons run for every price on screen).
  static constexpr bool Plain(const Money& m) {
    return m.value < 1000 && m.moneyPrefix >= MoneyPrefix::EMPTY &&
           (m.value >= 1 || (m.value >= 0 && m.moneyPrefix == MoneyPrefix::EMPTY));
  }
  // -1, 0 or 1 as the exact amounts compare; -2 when either is not-a-number.
  static int Order(const Money& a, const Money& b);
};

Money operator+(const Money& a, const Money& b);
Money operator-(const Money& a, const Money& b);
// The mantissa times `factor` under the same suffix, then normalised.
Money operator*(Money a, float factor);
inline bool operator>(const Money& a, const Money& b) { return Money::Greater(a, b); }
inline bool operator<(const Money& a, const Money& b) { return Money::Less(a, b); }

// For state dumps.
void to_json(nlohmann::json& j, const Money& m);

}  // namespace kindling
