#pragma once
#include <cstdint>

#include "platform/math/ray.hpp"
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneManager;

// A view from its object's transform, looking along its forward (+z) with its up as up.
//
// Screen points are pixels from the bottom-left corner of the screen, y up, the same space
// the widgets lay themselves out in; drivers flip window coordinates into it.
class Camera : public Component {
 public:
  static constexpr const char* kMainTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  int depth = 0;                     // cameras draw from low to high depth
  std::uint32_t cullingMask = ~0u;  // bit n: objects on layer n are drawn
  // Fitting a view to the screen leaves the authored pose alone: the eye steps back along the
  // view by `dolly` (negative: closer), and `lensShift` moves the picture on the screen, in
  // shares of its half width and half height (an off-centre lens, nothing is cropped by it).
  float dolly = 0.0f;
  Vec2 lensShift{};

  // Where the view is seen from: the transform's position stepped back by the dolly.
  Vec3 Eye() const;

  // From the near plane through the screen point; the direction has unit length.
  Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
  // x, y in screen pixels; z is the distance in front of the camera (negative: behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  // The active camera tagged kMainTag, else the first active camera; null when none is on.
  static Camera* Main(SceneManager& scenes);

 private:
  // Half the view's width and height at distance 1 (perspective) or in world units.
  Vec2 HalfExtent(Vec2 screenSize) const;
};

}  // namespace kindling
