/*
 * Looks up an object's widget components once and remembers them by tracking slot, searching again
 * only when the slot's generation or the component count differs. The searches for a button or
 * canvas climb the parents through the same store, so a repeated climb costs lookups instead of
 * type tests.
 */
#include "render_gl/widget_parts.hpp"

#include <algorithm>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/drop_shadow.hpp"
#include "platform/widgets/image.hpp"
#include "platform/widgets/state_colors.hpp"
#include "platform/widgets/text.hpp"

namespace kindling {

WidgetParts::Parts WidgetParts::Find(const SceneObject& object) {
  // The first of each kind, as GetComponent finds it.
  Parts p;
  p.image = object.GetComponent<Image>();
  p.text = object.GetComponent<Text>();
  p.states = object.GetComponent<StateColors>();
  p.shadow = object.GetComponent<DropShadow>();
  p.button = object.GetComponent<Button>();
  p.canvas = object.GetComponent<Canvas>();
  return p;
}

const WidgetParts::Parts& WidgetParts::Of(const SceneObject& object) {
  // Without a slot there is nothing to file the parts under, so they are searched at each call.
  if (!object.IsTracked()) return _untracked = Find(object);
  const std::size_t slot = object.TrackSlot();
  // At least doubles, so slots rising one by one seldom resize: slot 8 in a list of 8 makes it 16.
  if (slot >= _bySlot.size()) _bySlot.resize(std::max<std::size_t>(slot + 1, _bySlot.size() * 2));
  Kept& kept = _bySlot[slot];
  const std::size_t components = object.Components().size();
  if (kept.generation != object.TrackGeneration() || kept.components != components) {
    kept.generation = object.TrackGeneration();
    kept.components = components;
    kept.parts = Find(object);
  }
  return kept.parts;
}

// The object's own button wins over a parent's; whether it is active is not asked.
const Button* WidgetParts::OwningButton(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const Button* button = Of(*o).button) return button;
  }
  return nullptr;
}

const Canvas* WidgetParts::CanvasOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const Canvas* canvas = Of(*o).canvas) return canvas;
  }
  return nullptr;
}

}  // namespace kindling
