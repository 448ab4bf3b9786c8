#include "core/money_notation.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/money.hpp"
#include "core/money_digits.hpp"

namespace kindling {
namespace {

MoneyNotation shown = MoneyNotation::Suffixes;

// The texts written last, by amount and notation: the screen writes the same few amounts frame
// after frame. Two ways a set, on the mantissa and step, the newer first; one table a thread
// (the server writes amounts too).
struct KeptText {
  std::uint64_t bits = 0;  // the mantissa's
  std::uint64_t tag = 0;   // the step and notation (KeptTag); 0: nothing kept
  std::uint8_t length = 0;
  char text[23];
};

std::uint64_t KeptTag(std::int32_t step, MoneyNotation notation) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(step)) << 8 | (static_cast<std::uint64_t>(notation) + 1);
}
constexpr std::size_t kKeptSets = 128;
thread_local std::array<KeptText, 2 * kKeptSets> keptTexts;
// A text too long to keep, written here instead.
thread_local std::array<char, Money::kMaxTextLength> longText;

bool Holds(const KeptText& kept, std::uint64_t bits, std::uint64_t tag) { return kept.bits == bits && kept.tag == tag; }

std::size_t Copy(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

// Rounds the 15 digits to their first `keep`, half away from zero, zeroing the rest. A carry
// out of the first digit gives "100..." one place up; returns the exponent after rounding.
std::int64_t RoundDigits(char (&digits)[15], int keep, std::int64_t exponent) {
  if (keep >= 15) return exponent;
  const bool up = digits[keep] >= '5';
  std::fill(digits + keep, digits + 15, '0');
  if (!up) return exponent;
  int i = keep - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i >= 0) {
    ++digits[i];
    return exponent;
  }
  digits[0] = '1';
  return exponent + 1;
}

// What most amounts on screen are: a whole number or a mantissa with one decimal, under a
// billion units of the last digit. One multiplication scales it to those units; its fraction
// decides the rounding unless it is within 1e-5 of a half, where the 15 significant digits
// WriteRounded rounds on (at most 5e-6 units away here, with the scaling's own 1.2e-7) could
// decide otherwise: then 0, and WriteRounded works it out.
std::size_t WriteRoundedQuickly(double v, int decimals, char* out) {
  constexpr double kScales[] = {1, 10};
  if (decimals < 0 || decimals > 1) return 0;
  const double scaled = std::fabs(v) * kScales[decimals];
  if (!(scaled < 1e9)) return 0;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact
  if (std::fabs(fraction - 0.5) <= 1e-5) return 0;
  auto units = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1 : 0);
  const bool negative = v < 0 && units != 0;  // no "-0"
  char backwards[12];
  int count = 0;
  // Digits by multiplying with 2^35 / 10: no division instruction, which is slow on the web.
  do {
    const auto tenth = static_cast<std::uint32_t>((static_cast<std::uint64_t>(units) * 0xCCCCCCCDULL) >> 35);
    backwards[count++] = static_cast<char>('0' + (units - tenth * 10));
    units = tenth;
  } while (units != 0 || count <= decimals);
  char* p = out;
  if (negative) *p++ = '-';
  for (int i = count - 1; i >= 0; --i) {
    if (i == decimals - 1) *p++ = '.';
    *p++ = backwards[i];
  }
  return static_cast<std::size_t>(p - out);
}

// Writes `v` with exactly `decimals` fraction digits, rounded half away from zero. Rounding works
// on the 15-significant-digit form of the double, so arithmetic noise such as 2.4499999999999997
// prints the way the player reads the amount (2.5). Returns the length; `out` needs room for 312.
std::size_t WriteRounded(double v, int decimals, char* out) {
  if (std::isnan(v)) return Copy("NaN", out);
  if (std::isinf(v)) return Copy(v < 0 ? "-Infinity" : "Infinity", out);
  if (const std::size_t length = WriteRoundedQuickly(v, decimals, out)) return length;

  // first[i] (below) stands at the place 10^(exponent - i).
  char digits[16];
  int count = 0;
  int exponent = 0;
  const double magnitude = std::fabs(v);
  if (magnitude != 0) {
    char significant[15];
    exponent = SignificantDigits(magnitude, significant);
    std::memcpy(digits + 1, significant, sizeof significant);
    count = 15;
  }
  // digits[0] is spare room for a carry out of the leading digit.
  char* first = digits + 1;

  const int kept = exponent + 1 + decimals;  // digits down to the place 10^-decimals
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
  auto digitAt = [&](int place) {
    const int i = exponent - place;
    return i >= 0 && i < count ? first[i] : '0';
  };
  if (count > 0 && v < 0) *p++ = '-';  // no "-0"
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

// The mantissa with one decimal and the step's name; a step past MAX as '#' and its number, so
// it cannot be read as more decimals of the mantissa.
std::size_t WriteSuffixed(const Money& m, char* out) {
  if (m.moneyPrefix == MoneyPrefix::EMPTY || !std::isfinite(m.value)) {
    return WriteRounded(m.value, m.moneyPrefix == MoneyPrefix::EMPTY ? 0 : 1, out);
  }
  std::size_t length = WriteRounded(m.value, 1, out);
  if (HasMoneyPrefixName(m.moneyPrefix)) return length + Copy(MoneyPrefixName(m.moneyPrefix), out + length);
  out[length++] = '#';
  const auto written = std::to_chars(out + length, out + Money::kMaxTextLength, static_cast<std::int32_t>(m.moneyPrefix));
  return static_cast<std::size_t>(written.ptr - out);
}

// A power of ten from the amount's digits and its step, never through the full value, so
// amounts far past the double's range still print.
std::size_t WriteWithExponent(const Money& m, MoneyNotation notation, char* out) {
  if (m.value == 0 || !std::isfinite(m.value)) return WriteRounded(m.value, 0, out);
  char digits[15];
  const std::int64_t step = std::max<std::int32_t>(static_cast<std::int32_t>(m.moneyPrefix), 0);
  std::int64_t exponent = SignificantDigits(std::fabs(m.value), digits) + 3 * step;
  // Below 1000 the full value is small and exact enough to print whole, as the suffixes do.
  if (exponent < 3) return WriteRounded(m.Purge(), 0, out);

  char* p = out;
  if (m.value < 0) *p++ = '-';
  int whole = 1;  // digits before the point
  if (notation == MoneyNotation::Scientific) {
    exponent = RoundDigits(digits, 3, exponent);
  } else {
    // One decimal after 1 to 3 whole digits; a carry to 1000.0 moves up to the next group.
    exponent = RoundDigits(digits, static_cast<int>(exponent % 3) + 2, exponent);
    whole = static_cast<int>(exponent % 3) + 1;
    exponent -= whole - 1;
  }
  p += Copy(std::string_view(digits, static_cast<std::size_t>(whole)), p);
  *p++ = '.';
  p += Copy(std::string_view(digits + whole, notation == MoneyNotation::Scientific ? 2 : 1), p);
  *p++ = 'e';
  p = std::to_chars(p, out + Money::kMaxTextLength, exponent).ptr;
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::string_view MoneyNotationName(MoneyNotation notation) {
  switch (notation) {
    case MoneyNotation::Scientific:
      return "SCIENTIFIC";
    case MoneyNotation::Engineering:
      return "ENGINEERING";
    case MoneyNotation::Suffixes:
      break;
  }
  return "SUFFIXES";
}

MoneyNotation ShownMoneyNotation() { return shown; }

void SetShownMoneyNotation(MoneyNotation notation) { shown = notation; }

std::string_view WrittenMoney(const Money& amount, MoneyNotation notation) {
  std::uint64_t bits;
  std::memcpy(&bits, &amount.value, sizeof bits);
  const auto step = static_cast<std::int32_t>(amount.moneyPrefix);
  const std::uint64_t key = bits ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(step)) << 7);
  KeptText* const set = &keptTexts[2 * static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 57)];
  const std::uint64_t tag = KeptTag(step, notation);
  if (Holds(set[0], bits, tag)) return {set[0].text, set[0].length};
  if (Holds(set[1], bits, tag)) return {set[1].text, set[1].length};
  char* const text = longText.data();
  const std::size_t length = notation == MoneyNotation::Suffixes ? WriteSuffixed(amount, text)
                                                                 : WriteWithExponent(amount, notation, text);
  if (length > sizeof set[0].text) return {text, length};
  set[1] = set[0];
  set[0] = {bits, tag, static_cast<std::uint8_t>(length), {}};
  std::memcpy(set[0].text, text, length);
  return {set[0].text, length};
}

std::string_view WriteMoney(const Money& amount, MoneyNotation notation, std::span<char> out) {
  const std::string_view text = WrittenMoney(amount, notation);
  if (text.size() > out.size()) return {};
  constexpr std::size_t kKept = sizeof KeptText::text;
  if (text.size() <= kKept && out.size() >= kKept) {
    std::memcpy(out.data(), text.data(), kKept);  // the whole kept array: a copy of fixed size, no loop
  } else {
    std::memcpy(out.data(), text.data(), text.size());
  }
  return {out.data(), text.size()};
}

// Here, beside the kept texts and the notation, so the whole way in is one call.
std::string_view Money::ToChars(std::span<char> out) const { return WriteMoney(*this, shown, out); }

std::string Money::ToString() const { return std::string(WrittenMoney(*this, shown)); }

}  // namespace kindling
