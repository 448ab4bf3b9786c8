#include "bonus/reload_rocket_box.hpp"

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling {

void ReloadRocketBox::HideStick() {
  if (currentIndex < StickCount()) {
    Transform& rocket = totalSticks[static_cast<std::size_t>(currentIndex++)]->transform;
    // A rocket taken while it still pops up must not grow back.
    App::Current().tweens.KillTweensOf(rocket);
    rocket.SetLocalScale(Vec3::Zero());
  }
  // Unlike the match box, the take that empties the box already starts its refill.
  if (currentIndex >= StickCount()) {
    CallLater("ShowStick", kRefillDelay, [this] { ShowStick(); });
    currentIndex = 0;
  }
}

void ReloadRocketBox::ShowStick() {
  const int filled = CopyNextFreeSlots(true);
  Tweens& tweens = App::Current().tweens;
  for (int i = 0; i < filled; ++i) {
    tweens.ScaleTo(totalSticks[static_cast<std::size_t>(i)]->transform, 1.0f, kPopSeconds).SetEase(Ease::OutBounce);
  }
}

}  // namespace kindling
