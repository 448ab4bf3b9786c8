#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/input/touch.hpp"
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// The world camera's steering: it hangs under a pivot on the picture's middle, and sideways
// swipes or the arrow keys turn the pivot within +-15 degrees; after the skip button the view
// orbits slowly on its own. Only the pivot's yaw moves, so the camera's own fitted distance and
// field of view stay as they are.
class WorldCameraController : public Component {
 public:
  static constexpr float kSteerLimit = 15.0f;
  static constexpr float kSwipeThreshold = 0.01f;  // of the screen width per frame
  static constexpr float kOrbitSpeed = 30.0f;      // degrees per second
  static constexpr float kOrbitCatchUp = 5.0f;

  void InitializeCamera();
  void OnFrame() override;

  const char* DescribedName() const override { return "WorldCameraController"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* camRotator = nullptr;
  Touch _touch;
  bool _mIsSwiping = false;
  Vec2 _mStartingTouch;
  float desiredRot = 0.0f;
  float rotSpeed = 150.0f;
  float damping = 10.0f;
  float desiredRotLevelComp = 0.0f;

 private:
  // False when the pivot is not to turn this frame (a finger resting on the screen).
  bool Steer(float dt);
  void TurnToward(float yaw, float factor);
};

}  // namespace kindling
