/*
 * Overwrites the object's local scale with 1.4 on its first frame, then tweens it to 1 with a
 * bounce.
 */
#include "production/stick_pop_up_animation.hpp"

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void StickPopUpAnimation::OnFirstFrame() {
  GetTransform().SetLocalScale(Vec3::One() * kStartScale);
  App::Current().tweens.ScaleTo(GetTransform(), 1.0f, kSeconds).SetEase(Ease::OutBounce);
}

}  // namespace kindling
