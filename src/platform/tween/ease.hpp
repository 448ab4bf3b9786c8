#pragma once

namespace kindling {

// How a tween's progress (0..1 of its duration) maps to the share of the way travelled.
// Back and elastic overshoot the end on purpose.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
  OutBounce,
  OutElastic,
};

// The eased share for progress t; t is clamped to 0..1, and 0 and 1 map to themselves.
float ApplyEase(Ease ease, float t);

}  // namespace kindling
