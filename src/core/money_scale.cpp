#include "core/money_scale.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace kindling {
namespace {

// 1000^k for k = 0..102 as literals, so each is the double nearest the power (exact to 1000^7).
constexpr std::array<double, 103> kThousands = {
    1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33,
    1e36, 1e39, 1e42, 1e45, 1e48, 1e51, 1e54, 1e57, 1e60, 1e63, 1e66, 1e69,
    1e72, 1e75, 1e78, 1e81, 1e84, 1e87, 1e90, 1e93, 1e96, 1e99, 1e102, 1e105,
    1e108, 1e111, 1e114, 1e117, 1e120, 1e123, 1e126, 1e129, 1e132, 1e135, 1e138, 1e141,
    1e144, 1e147, 1e150, 1e153, 1e156, 1e159, 1e162, 1e165, 1e168, 1e171, 1e174, 1e177,
    1e180, 1e183, 1e186, 1e189, 1e192, 1e195, 1e198, 1e201, 1e204, 1e207, 1e210, 1e213,
    1e216, 1e219, 1e222, 1e225, 1e228, 1e231, 1e234, 1e237, 1e240, 1e243, 1e246, 1e249,
    1e252, 1e255, 1e258, 1e261, 1e264, 1e267, 1e270, 1e273, 1e276, 1e279, 1e282, 1e285,
    1e288, 1e291, 1e294, 1e297, 1e300, 1e303, 1e306,};
constexpr auto kLastPower = static_cast<std::int64_t>(kThousands.size() - 1);
// Past this many steps even the smallest double times 1000^steps overflows (or the largest
// underflows): 4.9e-324 * 1e648.
constexpr std::int64_t kStepsThatRunOut = 216;

// The rounding error of x * 1000 (hi), exactly: Dekker's product with 1000, which needs no
// split of its own. No fused multiply-add, which would break the split (the web has none, and
// clang would fuse these products if let).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif
double ThousandfoldError(double x, double hi) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double c = kSplit * x;
  const double high = c - (c - x);
  const double low = x - high;
  return (high * 1000 - hi) + low * 1000;
}

// The rounding error of a * b (hi), exactly: Dekker's product.
double ProductError(double a, double b, double hi) {
  constexpr double kSplit = 134217729.0;
  const double ca = kSplit * a;
  const double ah = ca - (ca - a);
  const double al = a - ah;
  const double cb = kSplit * b;
  const double bh = cb - (cb - b);
  const double bl = b - bh;
  return ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

}  // namespace

int ThousandfoldOrder(double x, int steps, double y) {
  const double power = kThousands[static_cast<std::size_t>(steps)];
  const double hi = x * power;
  // x * power rounds to hi, so it lies on hi's side of any other double.
  if (hi != y) return hi > y ? 1 : -1;
  // The split overflows near the top of the range; halving both sides 600 times is exact there.
  const bool huge = std::fabs(hi) > 1e290;
  const double lo = ProductError(huge ? std::ldexp(x, -600) : x, power, huge ? std::ldexp(hi, -600) : hi);
  return (lo > 0) - (lo < 0);
}

double TimesThousands(double mantissa, std::int64_t steps) {
  if (mantissa == 0 || !std::isfinite(mantissa)) return mantissa;
  if (steps > kStepsThatRunOut) return std::copysign(std::numeric_limits<double>::infinity(), mantissa);
  if (steps < -kStepsThatRunOut) return std::copysign(0.0, mantissa);
  // At most twice each: the table reaches half of kStepsThatRunOut.
  while (steps > kLastPower) {
    mantissa *= kThousands[kLastPower];
    steps -= kLastPower;
  }
  while (steps < -kLastPower) {
    mantissa /= kThousands[kLastPower];
    steps += kLastPower;
  }
  return steps >= 0 ? mantissa * kThousands[static_cast<std::size_t>(steps)]
                    : mantissa / kThousands[static_cast<std::size_t>(-steps)];
}

ScaledAmount Scaled(double mantissa, std::int64_t step) {
  const double size = std::fabs(mantissa);
  if ((size >= 1 && size < 1000) || size == 0 || !std::isfinite(size)) return {mantissa, step};
  if (size >= 1000 && size < 1e6) return {mantissa / 1000, step + 1};  // a sum or product just past 1000
  // floor(log10(size)) or one below it, from the binary exponent (78913 / 2^18 ~ log10(2)),
  // then the whole steps of 1000 in it, rounded down.
  const int decimal = (std::ilogb(size) * 78913) >> 18;
  std::int64_t steps = decimal >= 0 ? decimal / 3 : -((2 - decimal) / 3);
  double scaled = TimesThousands(mantissa, -steps);
  if (std::fabs(scaled) >= 999.999999999999) {
    // At 1000 or a rounding of the power short of it: the next step up if it holds 1 or more
    // (1e177 is 1 at its step, not 999.99999999999989 one below).
    const double up = TimesThousands(mantissa, -(steps + 1));
    if (std::fabs(up) >= 1) {
      scaled = up;
      ++steps;
    } else if (std::fabs(scaled) >= 1000) {
      scaled = up * 1000;
    }
  } else if (std::fabs(scaled) < 1) {  // only when the power's own rounding put it just below
    scaled *= 1000;
    --steps;
  }
  return {scaled, step + steps};
}

ScaledAmount ScaledSum(ScaledAmount a, ScaledAmount b) {
  if (a.mantissa == 0 || b.mantissa == 0) {
    if (b.mantissa != 0) return b;
    return a.mantissa != 0 ? a : ScaledAmount{a.mantissa + b.mantissa, 0};
  }
  if (a.step < b.step) std::swap(a, b);
  const std::int64_t apart = a.step - b.step;
  // b is below 1000^-7 of a: less than half a unit in the last place of a's mantissa.
  if (apart > 7) return a;
  if (apart == 1 && (a.mantissa > 0) != (b.mantissa > 0)) {
    // b may cancel nearly all of a: a's mantissa times 1000 exactly, as hi + lo, so the
    // difference is rounded once.
    const double hi = a.mantissa * 1000;
    return Scaled((hi + b.mantissa) + ThousandfoldError(a.mantissa, hi), b.step);
  }
  return Scaled(a.mantissa + b.mantissa / kThousands[static_cast<std::size_t>(apart)], a.step);
}

ScaledAmount ScaledProduct(ScaledAmount a, ScaledAmount b) {
  return Scaled(a.mantissa * b.mantissa, a.step + b.step);
}

int ScaledOrder(ScaledAmount a, ScaledAmount b) {
  const int signA = (a.mantissa > 0) - (a.mantissa < 0);
  const int signB = (b.mantissa > 0) - (b.mantissa < 0);
  if (signA != signB) return signA < signB ? -1 : 1;
  if (signA == 0) return 0;
  if (a.step != b.step) return a.step > b.step ? signA : -signA;
  return (a.mantissa > b.mantissa) - (a.mantissa < b.mantissa);
}

}  // namespace kindling
