#pragma once
#include "platform/physics/collider.hpp"

namespace kindling {

// A sphere; an unevenly scaled object scales it by its largest axis.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  WorldShape Shape() const override;

 protected:
  Vec3 ShapeFields() const override { return {radius, 0, 0}; }
};

}  // namespace kindling
