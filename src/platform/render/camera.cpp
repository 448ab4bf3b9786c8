/*
 * Converts between screen pixels and world space for a view, and picks the camera to use. Both
 * conversions share Eye() and HalfExtent() and apply the lens shift with opposite signs, so a
 * change to one must be mirrored in the other.
 */
#include "platform/render/camera.hpp"

#include <cmath>
#include <numbers>

#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

Vec2 Camera::HalfExtent(Vec2 screenSize) const {
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
  // At 60 degrees the half height is tan(30), about 0.577; a 1920 by 1080 screen then gives a half
  // width of about 1.026.
  const float halfHeight =
      orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  return {halfHeight * aspect, halfHeight};
}

Vec3 Camera::Eye() const {
  const Transform& t = GetTransform();
  return dolly == 0.0f ? t.Position() : t.Position() - t.Forward() * dolly;
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
  const Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  const Vec3 forward = rotation * Vec3::Forward();
  const Vec3 right = rotation * Vec3::Right();
  const Vec3 up = rotation * Vec3::Up();
  const Vec2 half = HalfExtent(screenSize);
  // -1..1 across the screen; a zero-sized screen looks straight ahead.
  const float nx = (screenSize.x > 0 ? screenPoint.x / screenSize.x * 2.0f - 1.0f : 0.0f) - lensShift.x;
  const float ny = (screenSize.y > 0 ? screenPoint.y / screenSize.y * 2.0f - 1.0f : 0.0f) - lensShift.y;
  const Vec3 eye = Eye();
  if (orthographic) {
    return {eye + right * (nx * half.x) + up * (ny * half.y) + forward * nearClip, forward};
  }
  const Vec3 through = forward + right * (nx * half.x) + up * (ny * half.y);
  // The start uses the vector before it is normalised: its part along forward is 1, so the start
  // lies on the near plane for every pixel.
  return {eye + through * nearClip, through.Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  const Transform& t = GetTransform();
  const Vec3 local = t.Rotation().Inverse() * (world - Eye());
  const Vec2 half = HalfExtent(screenSize);
  float nx = local.x / half.x;
  float ny = local.y / half.y;
  if (!orthographic) {
    // A point in the camera's own plane has no screen position; keep it finite.
    const float depthOrTiny = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    nx /= depthOrTiny;
    ny /= depthOrTiny;
  }
  nx += lensShift.x;
  ny += lensShift.y;
  // Maps -1..1 back to pixels, so 0 lands at half the screen size.
  return {(nx + 1.0f) * 0.5f * screenSize.x, (ny + 1.0f) * 0.5f * screenSize.y, local.z};
}

Camera* Camera::Main(SceneManager& scenes) {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<Camera>([&](Camera& camera) {
      // Once a tagged camera is found the rest are skipped, so the first tagged one wins.
      if (tagged) return;
      if (!first) first = &camera;
      if (camera.Object().tag == kMainTag) tagged = &camera;
    });
  });
  return tagged ? tagged : first;
}

}  // namespace kindling
