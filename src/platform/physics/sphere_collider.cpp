/*
 * Turns the local radius and centre into a world-space sphere for overlap and ray tests.
 */
#include "platform/physics/sphere_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/transform.hpp"

namespace kindling {

WorldShape SphereCollider::Shape() const {
  const Transform& t = GetTransform();
  const Vec3 s = t.LossyScale();
  WorldShape shape;
  shape.kind = WorldShape::Kind::Sphere;
  shape.center = t.TransformPoint(center);
  // Radius 0.5 at scale (1, -4, 2) gives 2.
  shape.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return shape;
}

}  // namespace kindling
