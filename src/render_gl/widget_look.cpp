/*
 * Picks the colour a graphic shows for its button's state. OwningButton finds the button that Tint
 * then asks for its state; a graphic without one keeps its colour.
 */
#include "render_gl/widget_look.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/state_colors.hpp"

namespace kindling {

const Button* WidgetLook::OwningButton(const SceneObject& object) {
  // The climb starts at the object itself, so the innermost of nested buttons wins.
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const auto* button = o->GetComponent<Button>()) return button;
  }
  return nullptr;
}

Color WidgetLook::Tint(Color color, const Button* button, const StateColors* states, Part part) {
  if (!button) return color;
  // The graphic's alpha carries its fades; the state picks the colour.
  const auto withAlpha = [&](Color c) { return Color{c.r, c.g, c.b, c.a * color.a}; };
  if (states) {
    // A button still held when it stops being interactable falls through to the finished or
    // disabled colour.
    if (button->IsPressed() && button->interactable) return withAlpha(states->pressed);
    if (button->finished) return withAlpha(states->finished);
    if (!button->interactable) return withAlpha(states->disabled);
    return color;
  }
  if (!button->interactable) {
    if (part == Part::Face) return withAlpha(kDisabledFace);
    if (part == Part::Text) return withAlpha(kDisabledText);
    // An icon keeps its hues and only fades: alpha 0.5 becomes 0.3.
    return {color.r, color.g, color.b, color.a * 0.6f};
  }
  if (button->IsPressed() && part == Part::Face) return {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a};
  return color;
}

}  // namespace kindling
