/*
 * Turns the box's local size and centre into a world-space oriented box for overlap and ray tests.
 */
#include "platform/physics/box_collider.hpp"

#include <cmath>

#include "platform/scene/transform.hpp"

namespace kindling {

WorldShape BoxCollider::Shape() const {
  const Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  const Vec3 scaled = Scale(size, t.LossyScale()) * 0.5f;
  WorldShape shape;
  shape.kind = WorldShape::Kind::Box;
  shape.center = t.TransformPoint(center);
  shape.axes[0] = rotation * Vec3::Right();
  shape.axes[1] = rotation * Vec3::Up();
  shape.axes[2] = rotation * Vec3::Forward();
  // A mirrored object has a negative scale, but the tests need positive extents: size 2 at scale
  // -3 gives 3.
  shape.halfExtents = {std::fabs(scaled.x), std::fabs(scaled.y), std::fabs(scaled.z)};
  return shape;
}

}  // namespace kindling
