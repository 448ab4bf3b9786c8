/*
 * Hides sticks in order through currentIndex; with N sticks, take N + 1 hides none, refills the
 * box at once and restarts at 0.
 */
#include "production/nail_box.hpp"

#include "platform/scene/scene_object.hpp"

namespace kindling {

void NailBox::HideStick() {
  if (currentIndex < StickCount()) {
    totalSticks[static_cast<std::size_t>(currentIndex++)]->SwitchOff();
    return;
  }
  currentIndex = 0;
  ShowStick();
}

void NailBox::ShowStick() {
  const int filled = CopyNextFreeSlots(true);
  for (int i = 0; i < filled; ++i) totalSticks[static_cast<std::size_t>(i)]->SwitchOn();
}

}  // namespace kindling
