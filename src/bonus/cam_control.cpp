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
  // A phone is held tipped toward the player, not flat: tilt counts from that hold, or the
  // camera would run to one end at the first reading and stay there.
  const float y = app.input.Acceleration().y;
  if (!_hasNeutral) {
    _hasNeutral = true;
    _neutralY = y;
  }
  const float tilt = y - _neutralY;
  const float dt = app.clock.DeltaTime();
  const float before = val;
  if (tilt > kTiltThreshold) {
    val += speed * dt;
    Log::Info("Up");
  } else if (tilt < -kTiltThreshold) {
    val -= speed * dt;
    Log::Info("Down");
  }
  val = std::clamp(val, min, max);
  if (val == before) return;
  Transform& self = GetTransform();
  // Sideways from where the level put the camera under its pivot, wherever the picture lies.
  if (!_hasBase) {
    _hasBase = true;
    _baseLocalX = self.LocalPosition().x;
  }
  app.tweens.MoveLocalAxisTo(self, Axis::X, _baseLocalX + val, kFollowSeconds);
  if (centerPoint) app.tweens.LookAt(self, centerPoint->transform.Position(), kFollowSeconds);
}

void CamControl::Describe(nlohmann::json& out) const {
  out["val"] = val;
  out["hasAccelerometer"] = App::Current().input.HasAccelerometer();
}

}  // namespace kindling
