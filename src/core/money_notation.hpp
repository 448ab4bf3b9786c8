#pragma once
#include <span>
#include <string_view>

namespace kindling {

class Money;

// How amounts are written for the player. Below 1000 every notation writes the whole number
// ("999"); from there on: Suffixes "1.2K", "3.4aa"; Scientific "1.23e45" (three significant
// digits); Engineering "123.4e42" (the exponent a multiple of three, one decimal).
enum class MoneyNotation : int { Suffixes = 0, Scientific = 1, Engineering = 2 };
inline constexpr int kMoneyNotationCount = 3;

// "SUFFIXES", "SCIENTIFIC", "ENGINEERING".
std::string_view MoneyNotationName(MoneyNotation notation);

// The notation Money::ToChars and ToString follow: the player's setting, applied when the
// game screen starts and when the player changes it. Suffixes until then.
MoneyNotation ShownMoneyNotation();
void SetShownMoneyNotation(MoneyNotation notation);

// `amount` in `notation`, written into `out` without allocating; empty when `out` is too short
// (Money::kMaxTextLength always fits). Rounded half away from zero on the amount's 15
// significant digits; a negative step counts as none, as the full value does. Non-finite
// amounts are "NaN", "Infinity" or "-Infinity" in every notation. Bytes of `out` past the text
// may be overwritten.
std::string_view WriteMoney(const Money& amount, MoneyNotation notation, std::span<char> out);
// The same text where this thread keeps it, valid until it writes another amount.
std::string_view WrittenMoney(const Money& amount, MoneyNotation notation);

}  // namespace kindling
