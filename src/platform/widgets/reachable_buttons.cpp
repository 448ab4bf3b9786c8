/*
 * Collects clickable buttons in one widget walk, with boxes flipped to y down, then drops those
 * whose centre is off the screen or where the hit test gives another button or none, keeping the
 * walk's order.
 */
#include "platform/widgets/reachable_buttons.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/widget_hit_test.hpp"
#include "platform/widgets/widget_walk.hpp"

namespace kindling {

std::vector<ReachableButton> ReachableButtons(SceneManager& scenes, Vec2 screenSize) {
  std::vector<ReachableButton> found;
  ForEachWidget(scenes, screenSize, [&](SceneObject& object, const WidgetPlacement& placement) {
    Button* button = object.GetComponent<Button>();
    if (!button || !button->CanClick()) return;
    const Rect r = placement.Screen();
    found.push_back({button, object.name, {r.x, screenSize.y - r.y - r.height, r.width, r.height}});
  });
  // The hit test walks the widgets itself, so it runs once the walk above is done.
  std::erase_if(found, [&](const ReachableButton& b) {
    // Flips the centre back to y up for the hit test: on a screen 800 high, a box at y 650, 50
    // high, is tested at 125.
    const Vec2 centre{b.box.x + b.box.width * 0.5f, screenSize.y - (b.box.y + b.box.height * 0.5f)};
    const bool onScreen = centre.x >= 0 && centre.x <= screenSize.x && centre.y >= 0 && centre.y <= screenSize.y;
    return !onScreen || FindButtonAt(scenes, centre, screenSize) != b.button;
  });
  return found;
}

}  // namespace kindling
