#include "bonus/cam_control.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void CamControl::OnFrame() {
  App& app = App::Current();
  if (!app.input.HasAccelerometer()) return;
  const float y = app.input.Acceleration().y;
  const float dt = app.clock.DeltaTime();
  if (y > kTiltThreshold) {
    val += speed * dt;
    Log::Info("Up");
  } else if (y < -kTiltThreshold) {
    val -= speed * dt;
    Log::Info("Down");
  }
  val = std::clamp(val, min, max);
  Transform& self = GetTransform();
  app.tweens.MoveAxisTo(self, Axis::X, val, kFollowSeconds);
  if (centerPoint) app.tweens.LookAt(self, centerPoint->transform.Position(), kFollowSeconds);
}

void CamControl::Describe(nlohmann::json& out) const {
  out["val"] = val;
  out["hasAccelerometer"] = App::Current().input.HasAccelerometer();
}

}  // namespace kindling
