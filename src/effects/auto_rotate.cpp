/*
 * Turns an object a little each frame, scaled by frame time.
 */
#include "effects/auto_rotate.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void AutoRotate::OnFrame() {
  if (!_canRotate) return;
  Transform& t = GetTransform();
  // Multiplying on the right keeps the turn in local axes. At 200 degrees a second, a 0.02 s frame
  // adds 4.
  t.localRotation = t.localRotation * Quat::Euler(speed * App::Current().clock.DeltaTime());
}

void AutoRotate::Describe(nlohmann::json& out) const {
  out["_canRotate"] = _canRotate;
  const Vec3 e = GetTransform().localRotation.EulerAngles();
  out["localEulerAngles"] = {e.x, e.y, e.z};
}

}  // namespace kindling
