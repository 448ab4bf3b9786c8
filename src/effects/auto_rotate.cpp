/*
 * Turns its object a little each frame, scaled by frame time so the spin rate does not depend on
 * the frame rate.
 */
#include "effects/auto_rotate.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void AutoRotate::OnFrame() {
  if (!_canRotate) return;
  Transform& t = GetTransform();
  // The new turn multiplies on the right, keeping it about the object's own axes.
  t.SetLocalRotation(t.LocalRotation() * Quat::Euler(speed * App::Current().clock.DeltaTime()));
}

void AutoRotate::Describe(nlohmann::json& out) const {
  out["_canRotate"] = _canRotate;
  const Vec3 e = GetTransform().LocalRotation().EulerAngles();
  out["localEulerAngles"] = {e.x, e.y, e.z};
}

}  // namespace kindling
