#pragma once
#include "platform/math/quat.hpp"
#include "platform/math/vec.hpp"

namespace kindling {

// Column-major 4 x 4 matrix, laid out the way GL uniforms take it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t);
  static Mat4 Scaling(Vec3 s);
  static Mat4 Rotation(Quat q);
  static Mat4 Trs(Vec3 t, Quat r, Vec3 s);
  // The engine's views look along +z with y up; these map that view space to GL clip space.
  static Mat4 Perspective(float halfWidth, float halfHeight, float nearClip, float farClip);
  static Mat4 Orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);
  // The inverse of a rotation and translation.
  static Mat4 RigidInverse(Vec3 position, Quat rotation);

  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;
  // Inverse transpose of the upper 3 x 3, for normals; column-major 9 floats.
  void NormalMatrix(float out[9]) const;
};

}  // namespace kindling
