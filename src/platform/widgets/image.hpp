#pragma once
#include <string>

#include "platform/widgets/graphic.hpp"

namespace kindling {

enum class FillMethod {
  Horizontal,  // origin 0: from the left, 1: from the right
  Vertical,    // origin 0: from the bottom, 1: from the top
  Radial360,   // origin 0: bottom, 1: right, 2: top, 3: left
};

// A sprite (or a plain coloured box) filling its rectangle; a filled image shows only the
// `fillAmount` share of itself, for bars and countdown rings.
class Image : public Graphic {
 public:
  std::string sprite;  // empty: a plain box of `color`
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial only
  float fillAmount = 1.0f;     // 0..1; drawn clamped
};

}  // namespace kindling
