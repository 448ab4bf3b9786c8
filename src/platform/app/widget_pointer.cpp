/*
 * Follows a touch from the button it began on to its end, in a fixed table of slots. A click needs
 * the same button under the point at both ends.
 */
#include "platform/app/widget_pointer.hpp"

#include "platform/input/input.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/widget_hit_test.hpp"

namespace kindling {
WidgetPointer::Press* WidgetPointer::Find(int touchId) {
  for (Press& p : _presses) {
    if (p.used && p.touchId == touchId) return &p;
  }
  return nullptr;
}

void WidgetPointer::Dispatch(const Input& input, SceneManager& scenes, Vec2 screenSize) {
  for (const Touch& touch : input.Touches()) {
    const Vec2 point = touch.position;
    if (touch.phase == TouchPhase::Began) {
      Button* button = FindButtonAt(scenes, point, screenSize);
      if (!button) continue;
      // When every slot is taken the touch is dropped: its button neither shows pressed nor clicks
      // later.
      for (Press& p : _presses) {
        if (p.used) continue;
        p = {touch.id, Handle<Button>(button), true};
        button->SetPressed(true);
        break;
      }
    } else if (touch.phase == TouchPhase::Ended) {
      Press* press = Find(touch.id);
      if (!press) continue;
      // Freed before the handle is looked at, so a button that is gone by now does not keep the
      // slot.
      press->used = false;
      Button* pressed = press->button.Get();
      if (!pressed) continue;
      pressed->SetPressed(false);
      if (FindButtonAt(scenes, point, screenSize) == pressed) pressed->Click();
    }
  }
}

}  // namespace kindling
