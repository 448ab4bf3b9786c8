/*
 * Finds what a tap lands on by walking the widgets in drawing order and keeping the last hit, then
 * climbs from it to the button it belongs to.
 */
#include "platform/widgets/widget_hit_test.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/widget_walk.hpp"

namespace kindling {
namespace {
bool TakesTaps(const SceneObject& object) {
  for (const auto& c : object.Components()) {
    // A switched-off component takes no taps, but a button that is on and not interactable still
    // does, so it covers what lies behind it.
    if (!c->IsActive()) continue;
    if (dynamic_cast<const Button*>(c.get())) return true;
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
  }
  return false;
}
}  // namespace

SceneObject* FindWidgetAt(SceneManager& scenes, Vec2 screenPoint, Vec2 screenSize) {
  SceneObject* topmost = nullptr;
  // Back to front, so the last hit is the one drawn on top.
  ForEachWidget(scenes, screenSize, [&](SceneObject& object, const WidgetPlacement& placement) {
    if (placement.Screen().Contains(screenPoint) && TakesTaps(object)) topmost = &object;
  });
  return topmost;
}

Button* FindButtonAt(SceneManager& scenes, Vec2 screenPoint, Vec2 screenSize) {
  for (SceneObject* o = FindWidgetAt(scenes, screenPoint, screenSize); o; o = o->Parent()) {
    // The first button found settles it: when it cannot be clicked, none further up is tried.
    if (Button* button = o->GetComponent<Button>()) return button->CanClick() ? button : nullptr;
  }
  return nullptr;
}

}  // namespace kindling
