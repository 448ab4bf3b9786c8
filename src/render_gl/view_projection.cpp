/*
 * Builds the matrix that takes a world point to clip space: the inverse of the camera's pose
 * applies first, then the orthographic or perspective projection, then the lens shift if there is
 * one.
 */
#include "render_gl/view_projection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

Mat4 ViewProjection(const Camera& camera, Vec2 screenSize) {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  const float nearClip = std::max(camera.nearClip, 0.001f);
  // Both clips are floored so that the depth range cannot collapse: near 0 with far 0 becomes
  // 0.001 and 0.011.
  const float farClip = std::max(camera.farClip, nearClip + 0.01f);
  Mat4 projection;
  if (camera.orthographic) {
    projection = Mat4::Orthographic(camera.orthographicSize * aspect, camera.orthographicSize, nearClip, farClip);
  } else {
    // Half the vertical view at distance 1: a field of 90 degrees gives tan 45 = 1.
    const float half = std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    projection = Mat4::Perspective(half * aspect, half, nearClip, farClip);
  }
  // The lens shift moves the picture after projection: x' = x + shift * w.
  if (camera.lensShift.x != 0.0f || camera.lensShift.y != 0.0f) {
    projection = Mat4::Translation({camera.lensShift.x, camera.lensShift.y, 0.0f}) * projection;
  }
  return projection * Mat4::RigidInverse(camera.Eye(), camera.GetTransform().Rotation());
}

}  // namespace kindling
