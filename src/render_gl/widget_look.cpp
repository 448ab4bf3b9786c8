#include "render_gl/widget_look.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"

namespace kindling {

const Button* WidgetLook::OwningButton(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const auto* button = o->GetComponent<Button>()) return button;
  }
  return nullptr;
}

Color WidgetLook::Tint(Color color, const Button* button) {
  if (!button) return color;
  if (!button->interactable) {
    const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    const float g = 0.35f + 0.45f * grey;
    return {g, g, g, color.a * 0.75f};
  }
  if (button->IsPressed()) return {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a};
  return color;
}

}  // namespace kindling
