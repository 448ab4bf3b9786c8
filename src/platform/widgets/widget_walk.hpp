#pragma once
#include <type_traits>

#include "platform/math/vec.hpp"
#include "platform/widgets/widget_placement.hpp"

namespace kindling {

class Canvas;
class SceneManager;
class SceneObject;

using WidgetVisitor = void (*)(void* context, SceneObject& object, const WidgetPlacement& placement);

// Visits every shown object of every switched-on root canvas, back to front: canvases by
// sort order (then the order they were made), each tree parent first, then its children in
// order. Switched-off objects and switched-off nested canvases hide their whole subtree.
// The visitor must not change the object tree. Does not allocate.
void VisitWidgets(SceneManager& scenes, Vec2 screenSize, void* context, WidgetVisitor visit);

template <class F>
void ForEachWidget(SceneManager& scenes, Vec2 screenSize, F&& visit) {
  using Visit = std::remove_reference_t<F>;
  VisitWidgets(scenes, screenSize, const_cast<void*>(static_cast<const void*>(&visit)),
               [](void* context, SceneObject& object, const WidgetPlacement& placement) {
                 (*static_cast<Visit*>(context))(object, placement);
               });
}

}  // namespace kindling
