#pragma once
#include "platform/physics/collider.hpp"

namespace kindling {

// A sphere; an unevenly scaled object scales it by its largest axis.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  WorldShape Shape() const override;
};

}  // namespace kindling
