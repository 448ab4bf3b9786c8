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
// What each of them is off the exact power by (nearest double), for sums that cancel.
constexpr std::array<double, 103> kThousandsShortBy = {
    0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 16777216.0, -13287555072.0, -19884624838656.0,
    5.442476901295718e+16, -4.242063737401796e+19, 6.029083362839682e+22,
    -4.488571267807592e+25, 7.024271097546445e+28, -4.38458430450762e+31,
    6.779051325638372e+33, -7.829154040459625e+37, -4.834669211555366e+40,
    5.061286470292598e+43, -5.785795994272697e+46, 5.467766613175255e+49,
    -7.253143638152923e+52, 5.619818905120543e+55, 7.34602188235188e+58,
    -8.493621433689703e+60, 7.871812010433421e+64, -5.77666098981159e+67,
    4.058327554364964e+70, 3.35158872845361e+73, -4.3377296974619187e+76,
    -4.9861653971908895e+79, 3.266383119588331e+82, 2.2950486734754662e+85,
    6.174169917471802e+88, -3.399899171300283e+91, 4.318022735835818e+94,
    -1.5559416129466843e+97, -5.0555427725995036e+100, 1.9996531652605798e+103,
    2.229003026859587e+106, 7.513223838100712e+109, 1.7825564358147585e+111,
    9.170432597638724e+114, 3.817030915818506e+118, -3.2841562489204927e+121,
    -1.697621923823896e+124, -2.3745432358651106e+127, 2.200361759434234e+130,
    1.9164403827562624e+133, 2.6659699587684626e+134, 1.6640819776808277e+139,
    7.151530601283158e+142, 6.21500603618836e+145, 1.0051010654816651e+149,
    6.613950516525703e+151, 4.602779327034313e+154, -6.895756753684458e+157,
    -7.44898050207432e+159, -9.248546019891598e+162, 5.340512704843477e+166,
    2.0382955831246284e+169, -2.309309130269787e+172, -4.09008802087614e+175,
    2.292223523057028e+178, -1.75355415660194e+181, -3.771878529305655e+184,
    1.1230892124936706e+187, -3.889357755108839e+190, 7.288621758065539e+193,
    1.5654962473202578e+196, -2.142154695804196e+199, 3.491561111451748e+202,
    -4.66018071748207e+205, 7.154577655136347e+208, 7.549087847752475e+211,
    -5.647541102052084e+214, -1.7865845178806931e+217, 5.979453868566905e+220,
    -1.3946113804119925e+223, -7.46505756498317e+226, -6.858605185178205e+229,
    7.89031669167853e+232, -9.915202805299841e+235, 1.1547430305358546e+238,
    -5.679971763165996e+241, 7.122615947963324e+244, -4.414051890289529e+247,
    2.6561775145839772e+250, -4.675381888545613e+253, 5.459765830340733e+256,
    -5.2069140800249854e+259, -5.797329227496039e+262, -3.27822459828621e+265,
    1.9840842079479558e+268, -7.6304735395750355e+270, 4.2139097649653716e+274,
    -6.64364677412481e+277, -1.765280146275638e+280, -5.250476025520442e+283,
    -1.6176507678645645e+284, -1.7216064596736455e+289,
};
constexpr std::int64_t kExactPowers = 7;  // 1000^7 = 2^21 * 5^21 fits a double's 53 bits
constexpr auto kLastPower = static_cast<std::int64_t>(kThousands.size() - 1);
// Past this many steps even the smallest double times 1000^steps overflows (or the largest
// underflows): 4.9e-324 * 1e648.
constexpr std::int64_t kStepsThatRunOut = 216;

// No fused multiply-add below, which would break Dekker's split (the web has none, and clang
// would fuse these products if let).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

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

double ProductError(double a, double b, double hi) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const double ca = kSplit * a;
  const double ah = ca - (ca - a);
  const double al = a - ah;
  const double cb = kSplit * b;
  const double bh = cb - (cb - b);
  const double bl = b - bh;
  return ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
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

ScaledAmount Rescaled(double mantissa, std::int64_t step) {
  const double size = std::fabs(mantissa);
  if (size == 0 || !std::isfinite(size)) return {mantissa, step};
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

namespace {

// x * 1000^steps + y, rounded once but for the power's last bits, on y's step: for amounts that
// may cancel. The power is taken apart into a mantissa from 1/2 to 1 and its power of two
// (exact), and with what the table's double misses of it.
ScaledAmount CancellingSum(double x, std::int64_t steps, double y, std::int64_t step) {
  if (steps <= kExactPowers) {
    const double power = kThousands[static_cast<std::size_t>(steps)];
    const double hi = x * power;
    if (std::fabs(hi) < 1e290 && std::fabs(y) < 1e290) return Scaled((hi + y) + ProductError(x, power, hi), step);
  }
  int exponent = 0;
  const double power = std::frexp(kThousands[static_cast<std::size_t>(steps)], &exponent);
  const double powerShortBy = std::ldexp(kThousandsShortBy[static_cast<std::size_t>(steps)], -exponent);
  y = std::ldexp(y, -exponent);
  // The split overflows near the top of the range; halving everything 600 times is exact there.
  const bool huge = std::fabs(x) > 1e290 || std::fabs(y) > 1e290;
  if (huge) {
    x = std::ldexp(x, -600);
    y = std::ldexp(y, -600);
  }
  const double hi = x * power;
  const double sum = (hi + y) + (ProductError(x, power, hi) + x * powerShortBy);
  return Scaled(std::ldexp(sum, exponent + (huge ? 600 : 0)), step);
}

// Whether x and -y lie within a factor of two of each other. Further apart, the plain sum below
// keeps at least half the larger, so its two roundings stay within two units in the last place.
bool MayCancel(ScaledAmount x, ScaledAmount y) {
  const double a = std::fabs(x.mantissa);
  const double b = std::fabs(y.mantissa);
  if (x.step == y.step) return a <= 2 * b && b <= 2 * a;
  if (x.step == y.step + 1) return a * 1000 <= 2 * b;
  if (y.step == x.step + 1) return b * 1000 <= 2 * a;
  return false;
}

}  // namespace

ScaledAmount ScaledSum(const ScaledAmount& a, const ScaledAmount& b) {
  const ScaledAmount x = Scaled(a.mantissa, a.step);
  const ScaledAmount y = Scaled(b.mantissa, b.step);
  if (x.mantissa == 0 || y.mantissa == 0) {
    if (y.mantissa != 0) return y;
    return x.mantissa != 0 ? x : ScaledAmount{x.mantissa + y.mantissa, 0};
  }
  // Of different signs and within a step of each other, nearly all of one may cancel the other:
  // summed on the stored pairs' own steps, exactly but for the last rounding (and, past 1000^7,
  // the power's bits beyond twice a double's). Negative amounts are full values on EMPTY, so
  // this is also a negative amount against a positive one many steps up.
  if ((x.mantissa > 0) != (y.mantissa > 0) && MayCancel(x, y)) {
    const std::int64_t apart = a.step - b.step;
    if (apart >= 0 && apart <= kLastPower) return CancellingSum(a.mantissa, apart, b.mantissa, b.step);
    if (apart < 0 && apart >= -kLastPower) return CancellingSum(b.mantissa, -apart, a.mantissa, a.step);
  }
  const ScaledAmount& high = x.step >= y.step ? x : y;
  const ScaledAmount& low = x.step >= y.step ? y : x;
  const std::int64_t apart = high.step - low.step;
  // low is below 1000^-7 of high: less than half a unit in the last place of high's mantissa.
  if (apart > kExactPowers) return high;
  return Scaled(high.mantissa + low.mantissa / kThousands[static_cast<std::size_t>(apart)], high.step);
}

int ScaledOrder(const ScaledAmount& a, const ScaledAmount& b) {
  const int signA = (a.mantissa > 0) - (a.mantissa < 0);
  const int signB = (b.mantissa > 0) - (b.mantissa < 0);
  if (signA != signB) return signA < signB ? -1 : 1;
  if (signA == 0) return 0;
  if (a.step != b.step) return a.step > b.step ? signA : -signA;
  return (a.mantissa > b.mantissa) - (a.mantissa < b.mantissa);
}

}  // namespace kindling
