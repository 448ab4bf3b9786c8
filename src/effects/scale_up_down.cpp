#include "effects/scale_up_down.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void ScaleUpDown::OnFirstFrame() { ScaleUp(); }

// With reduced motion it rests: a pulse under way ends at its low point.
void ScaleUpDown::ScaleUp() {
  if (App::Current().MotionReduced()) return;
  App::Current().tweens.ScaleTo(GetTransform(), scaleUpVal, kHalfSeconds).OnComplete([this] { ScaleDown(); });
}

void ScaleUpDown::ScaleDown() {
  // Closes the loop; without this callback the pulse would stop after one round.
  App::Current().tweens.ScaleTo(GetTransform(), scaleDownVal, kHalfSeconds).OnComplete([this] { ScaleUp(); });
}

void ScaleUpDown::Describe(nlohmann::json& out) const {
  const Vec3 s = GetTransform().LocalScale();
  out["scale"] = {s.x, s.y, s.z};
}

}  // namespace kindling
