#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// The tilt camera: tipping the device up or down from the way the player held it at the first
// reading moves the camera sideways, `val` within [min, max] of the spot the level gave it, still
// looking at `centerPoint`. Without an accelerometer (desktop, headless) it does nothing.
class CamControl : public Component {
 public:
  static constexpr float kTiltThreshold = 0.2f;
  static constexpr float kFollowSeconds = 0.1f;

  void OnFrame() override;

  const char* DescribedName() const override { return "CamControl"; }
  void Describe(nlohmann::json& out) const override;

  SceneObject* centerPoint = nullptr;
  float min = -3.0f;
  float max = 3.0f;
  float val = 0.0f;
  float speed = 2.0f;

 private:
  bool _hasNeutral = false;
  float _neutralY = 0.0f;
  bool _hasBase = false;
  float _baseLocalX = 0.0f;
};

}  // namespace kindling
