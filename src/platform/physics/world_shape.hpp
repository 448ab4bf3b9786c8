#pragma once
#include <optional>

#include "platform/math/ray.hpp"
#include "platform/math/vec.hpp"

namespace kindling {

// A collider placed in the world for one query: an oriented box or a sphere.
struct WorldShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Sphere;
  Vec3 center;
  Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};  // box only, unit length
  Vec3 halfExtents;                                              // box only
  float radius = 0;                                              // sphere only

  // Touching counts as overlapping.
  bool Overlaps(const WorldShape& other) const;
  // Distance along a unit direction to where the ray enters the shape. A ray that starts
  // inside the shape does not hit it, so a camera inside a volume still sees past it.
  std::optional<float> RayEntry(Vec3 origin, Vec3 unitDirection) const;
  bool Contains(Vec3 point) const;
};

}  // namespace kindling
