/*
 * Maps progress to an eased share with one stateless formula per curve. ApplyEase clamps the input
 * and answers both ends before it picks a curve, so the formulas serve the values in between.
 */
#include "platform/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kindling {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
  // n is d squared, which makes the four parabolas meet at 1: at t = 1/d the first gives 1 and the
  // second starts from 0.25 + 0.75.
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The curves below meet 0 and 1 only up to rounding; callers rely on exact ends.
  if (t == 0.0f || t == 1.0f) return t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      float u = t - 1.0f;
      // Passes 1 at about t = 0.37, peaks near 1.1 at about t = 0.58, then settles back.
      return 1.0f + (c1 + 1.0f) * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

}  // namespace kindling
