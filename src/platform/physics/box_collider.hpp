#pragma once
#include "platform/physics/collider.hpp"

namespace kindling {

// An oriented box: `size` along the object's local axes, turned and scaled with the object.
class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::One();

  WorldShape Shape() const override;

 protected:
  Vec3 ShapeFields() const override { return size; }
};

}  // namespace kindling
