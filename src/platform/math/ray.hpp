#pragma once
#include "platform/math/vec.hpp"

namespace kindling {

// A half-line from `origin` along `direction` (unit length when made by a camera).
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};

  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace kindling
