#include "platform/physics/collider.hpp"

#include <cstring>

#include "platform/app/app.hpp"
#include "platform/scene/transform.hpp"

namespace kindling {

// Colliders register for their whole life, not only while on: a subclass that overrides the
// switch callbacks cannot forget to, and Physics checks IsActive() where it matters.
Collider::Collider() {
  if (App* app = App::CurrentOrNull()) app->physics.Add(*this);
}

Collider::~Collider() {
  if (_physics) _physics->Remove(*this);
}

const WorldShape& Collider::PlacedShape() const {
  const std::uint64_t stamp = GetTransform().WorldStamp();
  const Vec3 fields = ShapeFields();
  if (stamp != _placedStamp || std::memcmp(&center, &_placedCenter, sizeof center) != 0 ||
      std::memcmp(&fields, &_placedFields, sizeof fields) != 0) {
    _placed = Shape();
    _placedStamp = stamp;
    _placedCenter = center;
    _placedFields = fields;
  }
  return _placed;
}

}  // namespace kindling
