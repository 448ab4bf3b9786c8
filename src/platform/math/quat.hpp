#pragma once
#include "platform/math/vec.hpp"

namespace kindling {

// Unit quaternion. Euler angles are in degrees and apply z, then x, then y (y is the
// ground's up axis, so a yaw is a turn on the ground).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  // Rotation whose forward (+z) looks along `forward` with `up` kept as up where possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static Quat Slerp(Quat a, Quat b, float t);

  Vec3 EulerAngles() const;  // each in [0, 360)
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  bool operator==(const Quat&) const = default;
};

float AngleBetween(Quat a, Quat b);  // degrees

}  // namespace kindling
