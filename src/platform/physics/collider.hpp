#pragma once
#include <cstdint>

#include "platform/math/vec.hpp"
#include "platform/physics/world_shape.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Physics;

// A shape on a scene object, in the object's local space. A trigger reports bodies that enter
// it; a body is a collider that moves under game code (like a kinematic rigid body). Both
// flags may be set. Ray casts see every collider that is switched on.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  Vec3 center;
  bool isTrigger = false;
  bool isBody = false;

  // Where the shape is now, through the object's transform.
  virtual WorldShape Shape() const = 0;
  // The same, built again only after the transform or the collider's fields changed.
  const WorldShape& PlacedShape() const;

 protected:
  // The fields of the subclass that shape it (its size or radius).
  virtual Vec3 ShapeFields() const { return {}; }

 private:
  friend class Physics;
  Physics* _physics = nullptr;
  mutable WorldShape _placed;
  mutable std::uint64_t _placedStamp = 0;  // 0: not built yet
  mutable Vec3 _placedCenter;
  mutable Vec3 _placedFields;
};

}  // namespace kindling
