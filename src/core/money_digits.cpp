#include "core/money_digits.hpp"

#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "core/money_scale.hpp"

namespace kindling {
namespace {

constexpr std::uint64_t kLow15 = 100000000000000ULL;  // 10^14: the smallest 15-digit number
constexpr std::uint64_t kHigh15 = kLow15 * 10;

constexpr std::array<std::uint64_t, 28> kPowersOf5 = [] {
  std::array<std::uint64_t, 28> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();
// Powers of ten a double holds exactly.
constexpr std::array<double, 23> kPowersOf10 = [] {
  std::array<double, 23> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Without division instructions, which are slow on the web: the halves split in double
// arithmetic (exact below 2^53, corrected by one), digits by multiplying with 2^35 / 10.
void WriteDigits(std::uint64_t n, char (&digits)[15]) {
  auto high = static_cast<std::uint64_t>(static_cast<double>(n) / 1e8);
  std::int64_t low = static_cast<std::int64_t>(n) - static_cast<std::int64_t>(high * 100000000);
  if (low < 0) {
    --high;
    low += 100000000;
  } else if (low >= 100000000) {
    ++high;
    low -= 100000000;
  }
  auto write = [](std::uint32_t part, char* out, int count) {
    for (int i = count - 1; i >= 0; --i) {
      const auto tenth = static_cast<std::uint32_t>((static_cast<std::uint64_t>(part) * 0xCCCCCCCDULL) >> 35);
      out[i] = static_cast<char>('0' + (part - tenth * 10));
      part = tenth;
    }
  };
  write(static_cast<std::uint32_t>(high), digits, 7);
  write(static_cast<std::uint32_t>(low), digits + 7, 8);
}

// Exact decimal digits of m * 2^e by big numbers in base 10^9: slow, for magnitudes outside
// what 128 bits hold (below 1e-13 or from 1e15 up).
int DigitsByBigNumber(std::uint64_t m, int e, char (&digits)[15]) {
  constexpr std::uint32_t kBase = 1000000000;
  std::array<std::uint32_t, 96> limbs{};  // little end first; 5^1074 * 2^53 has 766 digits
  std::size_t used = 0;
  for (std::uint64_t rest = m; rest != 0; rest /= kBase) limbs[used++] = static_cast<std::uint32_t>(rest % kBase);
  auto multiply = [&](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < used; ++i) {
      const std::uint64_t x = static_cast<std::uint64_t>(limbs[i]) * factor + carry;
      limbs[i] = static_cast<std::uint32_t>(x % kBase);
      carry = x / kBase;
    }
    while (carry != 0) {
      limbs[used++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  };
  // m * 2^e = m * 2^e (e >= 0), or m * 5^-e / 10^-e.
  int shiftDecimal = 0;
  if (e >= 0) {
    for (int left = e; left > 0; left -= 29) multiply(1u << (left < 29 ? left : 29));
  } else {
    for (int left = -e; left > 0; left -= 12) multiply(static_cast<std::uint32_t>(kPowersOf5[left < 12 ? left : 12]));
    shiftDecimal = e;
  }
  // The digits, most significant first.
  std::array<char, 96 * 9> text{};
  int length = 0;
  for (std::size_t i = used; i-- > 0;) {
    char chunk[9];
    std::uint32_t limb = limbs[i];
    for (int k = 8; k >= 0; --k) {
      chunk[k] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    int k = 0;
    if (length == 0) {
      while (k < 8 && chunk[k] == '0') ++k;
    }
    for (; k < 9; ++k) text[static_cast<std::size_t>(length++)] = chunk[k];
  }
  int exponent = length - 1 + shiftDecimal;
  std::uint64_t kept = 0;
  for (int i = 0; i < 15; ++i) kept = kept * 10 + static_cast<std::uint64_t>(i < length ? text[static_cast<std::size_t>(i)] - '0' : 0);
  if (length > 15) {
    const char next = text[15];
    bool beyondHalf = false;
    for (int i = 16; i < length && !beyondHalf; ++i) beyondHalf = text[static_cast<std::size_t>(i)] != '0';
    const bool up = next > '5' || (next == '5' && (beyondHalf || (kept & 1) != 0));
    if (up && ++kept == kHigh15) {
      kept = kLow15;
      ++exponent;
    }
  }
  WriteDigits(kept, digits);
  return exponent;
}

}  // namespace

int SignificantDigits(double magnitude, char (&digits)[15]) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t m = bits & ((1ULL << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= 1ULL << 52;
    e = biased - 1075;
  }
  // floor(log10(2^(e + 52))) from 78913 / 2^18 ~ log10(2); one below the true exponent or
  // right, and the check below moves it.
  const int binary = e + 63 - __builtin_clzll(m);
  int exponent = (binary * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // round(magnitude * 10^s) for s = 14 - exponent, exactly, from the product's two halves.
    const int s = 14 - exponent;
    if (s < 0 || s >= static_cast<int>(kPowersOf10.size())) break;
    const double hi = magnitude * kPowersOf10[static_cast<std::size_t>(s)];
    if (hi >= 2e15) {  // 16 digits at least; below this hi's fraction is exact
      ++exponent;
      continue;
    }
    const double lo = ProductError(magnitude, kPowersOf10[static_cast<std::size_t>(s)], hi);
    const double floor = std::floor(hi);
    const double fraction = hi - floor;  // exact; |lo| is below it unless it is 0
    auto whole = static_cast<std::uint64_t>(floor);
    bool up;
    if (fraction == 0) {
      if (lo < 0) --whole;  // just below an integer: rounds back up to it
      up = lo < 0;
    } else {
      const double aboveHalf = fraction - 0.5;  // exact
      up = aboveHalf > 0 || (aboveHalf == 0 && (lo > 0 || (lo == 0 && (whole & 1) != 0)));
    }
    if (whole < kLow15) {
      --exponent;
    } else if (whole >= kHigh15) {
      ++exponent;
    } else {
      const std::uint64_t n = whole + (up ? 1 : 0);
      // Rounding up to 10^15 is 1.00000000000000 at the next exponent.
      if (n == kHigh15) {
        WriteDigits(kLow15, digits);
        return exponent + 1;
      }
      WriteDigits(n, digits);
      return exponent;
    }
  }
  return DigitsByBigNumber(m, e, digits);
}

}  // namespace kindling
