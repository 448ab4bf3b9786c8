#include "production/reload_match_box.hpp"

#include "platform/scene/scene_object.hpp"
#include "production/match_box_animation.hpp"

namespace kindling {

void ReloadMatchBox::HideStick() {
  if (currentIndex < StickCount()) {
    totalSticks[static_cast<std::size_t>(currentIndex++)]->SwitchOff();
    return;
  }
  // Empty: this take only starts the refill, so with N sticks every (N + 1)-th take refills.
  if (matchAnimation) matchAnimation->RefillMatchSticks();
  currentIndex = 0;
}

void ReloadMatchBox::ShowStick() {
  const int filled = CopyNextFreeSlots(false);
  for (int i = 0; i < filled; ++i) totalSticks[static_cast<std::size_t>(i)]->SwitchOn();
}

void ReloadMatchBox::AfterLevelComplete() {
  if (mainInnerSticks) mainInnerSticks->SwitchOff();
  if (stickOnLevelComplete) stickOnLevelComplete->SwitchOn();
}

}  // namespace kindling
