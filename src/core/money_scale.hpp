#pragma once
#include <cstdint>

namespace kindling {

// An amount as a mantissa of 1 up to 1000 (either sign) times 1000^step, with a step wide enough
// that sums and products never run out of it: what Money's arithmetic works in, so an operation
// costs the same at every magnitude and rounds once or twice instead of once per step.
// Zero keeps its step; infinities and not-a-number are left as they are.
struct ScaledAmount {
  double mantissa = 0;
  std::int64_t step = 0;
};

// The rounding error of a * b (hi, the rounded product), exactly: Dekker's split, for the web
// has no fused multiply-add. |a * b| must stay well below 2^996 for the split not to overflow.
double ProductError(double a, double b, double hi);

// mantissa * 1000^steps with one rounding (the power exact up to 1000^7, the nearest double
// beyond); infinity or zero where the double runs out.
double TimesThousands(double mantissa, std::int64_t steps);

// mantissa * 1000^step brought to 1 <= |mantissa| < 1000, within an ulp or two of the exact
// value; nothing to do (and no cost, inline) when it is already there.
ScaledAmount Rescaled(double mantissa, std::int64_t step);
inline ScaledAmount Scaled(double mantissa, std::int64_t step) {
  const double size = mantissa < 0 ? -mantissa : mantissa;
  if (size >= 1 && size < 1000) return {mantissa, step};
  return Rescaled(mantissa, step);
}

// The exact sum of two finite amounts, on any mantissas (scaled here), rounded once or twice.
ScaledAmount ScaledSum(const ScaledAmount& a, const ScaledAmount& b);
// The exact product of two scaled finite amounts, rounded twice.
inline ScaledAmount ScaledProduct(ScaledAmount a, ScaledAmount b) {
  return Scaled(a.mantissa * b.mantissa, a.step + b.step);
}

// -1, 0 or 1 as x * 1000^steps and y compare, exactly, for 0 <= steps <= 7 (where the power is
// exact) and finite x and y.
int ThousandfoldOrder(double x, int steps, double y);

// -1, 0 or 1 as a and b compare; both finite and scaled.
int ScaledOrder(const ScaledAmount& a, const ScaledAmount& b);

}  // namespace kindling
