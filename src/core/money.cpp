#include "core/money.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/money_scale.hpp"

namespace kindling {
namespace {

constexpr std::int32_t kLastPrefix = std::numeric_limits<std::int32_t>::max();

// The stored pair, a negative step counting as none, as in the full value.
ScaledAmount StoredOf(const Money& m) { return {m.value, std::max<std::int64_t>(static_cast<std::int32_t>(m.moneyPrefix), 0)}; }

ScaledAmount ScaledOf(const Money& m) {
  const ScaledAmount stored = StoredOf(m);
  return Scaled(stored.mantissa, stored.step);
}

// An infinity above (or below) every finite amount, however large its step.
ScaledAmount OrderedOf(const Money& m) {
  if (std::isinf(m.value)) return {std::copysign(1.0, m.value), std::numeric_limits<std::int64_t>::max()};
  return ScaledOf(m);
}

// The pair as the convention keeps it: positive amounts on their step, a mantissa from 1 up to
// 1000 (below 1 on EMPTY); zero and negative amounts as their full value on EMPTY.
Money Conventional(ScaledAmount s) {
  if (!(s.mantissa > 0)) {
    return Money::Unnormalised(s.mantissa == 0 ? s.mantissa : TimesThousands(s.mantissa, s.step), MoneyPrefix::EMPTY);
  }
  if (s.step < 0) return Money::Unnormalised(TimesThousands(s.mantissa, s.step), MoneyPrefix::EMPTY);
  if (s.step > kLastPrefix) {
    return Money::Unnormalised(TimesThousands(s.mantissa, s.step - kLastPrefix), static_cast<MoneyPrefix>(kLastPrefix));
  }
  return Money::Unnormalised(s.mantissa, static_cast<MoneyPrefix>(s.step));
}

bool Finite(const Money& a, const Money& b) { return std::isfinite(a.value) && std::isfinite(b.value); }

}  // namespace

// Exact: where a mantissa off the convention was rescaled (rounding once) and the two come out
// that close, the stored pairs decide.
int Money::Order(const Money& a, const Money& b) {
  if (std::isnan(a.value) || std::isnan(b.value)) return -2;
  const ScaledAmount x = OrderedOf(a);
  const ScaledAmount y = OrderedOf(b);
  if (x.step == y.step && (x.mantissa != a.value || y.mantissa != b.value) &&
      std::fabs(x.mantissa - y.mantissa) <= 1e-14 * std::fabs(x.mantissa)) {
    const std::int64_t apart = std::int64_t{std::max(static_cast<std::int32_t>(a.moneyPrefix), 0)} -
                               std::max(static_cast<std::int32_t>(b.moneyPrefix), 0);
    if (apart >= 0 && apart <= 7) return ThousandfoldOrder(a.value, static_cast<int>(apart), b.value);
    if (apart < 0 && apart >= -7) return -ThousandfoldOrder(b.value, static_cast<int>(-apart), a.value);
  }
  return ScaledOrder(x, y);
}

double Money::Purge() const {
  // Past 256 steps every finite non-zero mantissa has long overflowed to infinity (and zero,
  // infinity and not-a-number no longer change), so a huge stored step cannot spin.
  const std::int32_t steps = std::min<std::int32_t>(static_cast<std::int32_t>(moneyPrefix), 256);
  double full = value;
  for (std::int32_t i = 0; i < steps; ++i) full *= 1000;
  return full;
}

std::int32_t Money::ToInt() const {
  const double full = Purge();
  if (std::isnan(full)) return 0;
  if (full >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (full <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(full);
}

void Money::UpdateToConvention(Money& m) {
  const auto step = static_cast<std::int32_t>(m.moneyPrefix);
  // Infinity stays infinite however often it is divided, so it keeps its step. A large
  // mantissa climbs from any step, a negative one too; a small one stops at EMPTY.
  if (m.value >= 1000 && !std::isinf(m.value)) {
    const ScaledAmount s = Scaled(m.value, step);
    m = s.step > kLastPrefix ? Unnormalised(TimesThousands(s.mantissa, s.step - kLastPrefix), static_cast<MoneyPrefix>(kLastPrefix))
                             : Unnormalised(s.mantissa, static_cast<MoneyPrefix>(s.step));
  } else if (m.value > 0 && m.value < 1 && step > 0) {
    const ScaledAmount s = Scaled(m.value, step);
    m = s.step < 0 ? Unnormalised(TimesThousands(m.value, step), MoneyPrefix::EMPTY)
                   : Unnormalised(s.mantissa, static_cast<MoneyPrefix>(s.step));
  }
}

// Non-finite operands take the full values, as they always did: what infinity and not-a-number
// do is the double's business.
Money Money::Add(const Money& a, const Money& b) {
  if (!Finite(a, b)) return Money(a.Purge() + b.Purge());
  return Conventional(ScaledSum(StoredOf(a), StoredOf(b)));
}

Money Money::Multiply(const Money& a, double factor) {
  if (!std::isfinite(a.value) || !std::isfinite(factor)) return Money(a.Purge() * factor);
  return Conventional(ScaledProduct(ScaledOf(a), Scaled(factor, 0)));
}

Money Money::Multiply(const Money& a, const Money& b) {
  if (!Finite(a, b)) return Money(a.Purge() * b.Purge());
  return Conventional(ScaledProduct(ScaledOf(a), ScaledOf(b)));
}

Money Money::Division(const Money& a, double divisor) {
  if (!std::isfinite(a.value) || !std::isfinite(divisor) || divisor == 0) return Money(a.Purge() / divisor);
  const ScaledAmount s = ScaledOf(a);
  const ScaledAmount d = Scaled(divisor, 0);
  return Conventional(Scaled(s.mantissa / d.mantissa, s.step - d.step));
}

float Money::Division(const Money& a, const Money& b) {
  if (!Finite(a, b) || b.value == 0) return static_cast<float>(a.Purge() / b.Purge());
  const ScaledAmount s = ScaledOf(a);
  const ScaledAmount d = ScaledOf(b);
  return static_cast<float>(TimesThousands(s.mantissa / d.mantissa, s.step - d.step));
}

Money operator+(const Money& a, const Money& b) { return Money::Add(a, b); }
// The negated mantissa is exact, so this is the sum with -b.
Money operator-(const Money& a, const Money& b) { return Money::Add(a, Money::Unnormalised(-b.value, b.moneyPrefix)); }
Money operator*(Money a, float factor) { return Money(a.value * static_cast<double>(factor), a.moneyPrefix); }

bool Money::CanMinus(Money have, Money price) {
  if (have.value < 0) return false;
  if (have.moneyPrefix < price.moneyPrefix) return false;
  if (have.moneyPrefix > price.moneyPrefix) return true;
  return have.value >= price.value;
}



}  // namespace kindling
