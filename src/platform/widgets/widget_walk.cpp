/*
 * Walks the shown widgets from back to front without building a list. Root canvases are picked one
 * at a time, and each tree is descended with a child's placement computed from its parent's, so
 * layout never climbs the parent chain again.
 */
#include "platform/widgets/widget_walk.hpp"

#include <climits>

#include "platform/scene/scene_manager.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {
namespace {
struct Walk {
  void* context;
  WidgetVisitor visit;
};

void VisitTree(SceneObject& object, const WidgetPlacement& placement, const Walk& walk) {
  walk.visit(walk.context, object, placement);
  for (SceneObject* child : object.Children()) {
    if (!child->IsOn() || child->IsDestroyed()) continue;
    if (const Canvas* nested = child->GetComponent<Canvas>(); nested && !nested->IsEnabled()) continue;
    VisitTree(*child, RectLayout::PlaceChild(placement, *child), walk);
  }
}

bool IsShownRoot(const Canvas& canvas, SceneManager& scenes) {
  if (!canvas.IsActive()) return false;
  const SceneObject& object = canvas.Object();
  const Scene* scene = &object.GetScene();
  if (scene != &scenes.Persistent() && scene != scenes.Active()) return false;
  // Starts at the parent, since Of would otherwise find this canvas itself. A canvas below another
  // is reached through that one's tree, where its sortOrder plays no part.
  return !object.Parent() || !Canvas::Of(*object.Parent());
}
}  // namespace

void VisitWidgets(SceneManager& scenes, Vec2 screenSize, void* context, WidgetVisitor visit) {
  const Walk walk{context, visit};
  const auto& canvases = Canvas::All();
  // Picks the canvases in (sort order, age) order one at a time: there are only a few, and
  // sorting a copy would allocate every frame.
  long long lastOrder = LLONG_MIN;
  std::size_t lastIndex = 0;
  for (;;) {
    const Canvas* best = nullptr;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
      const Canvas* c = canvases[i];
      const long long order = c->sortOrder;
      // Sort orders 5, 0, 5 are picked as indexes 1, 0, 2: after index 0, index 2 has an equal
      // order but still passes by its higher index.
      const bool after = order > lastOrder || (order == lastOrder && i > lastIndex);
      if (!after) continue;
      if (best && (order > best->sortOrder || (order == best->sortOrder && i > bestIndex))) continue;
      // Tested before best is set, so a hidden canvas cannot displace a shown one, and last
      // because it may climb the parents.
      if (!IsShownRoot(*c, scenes)) continue;
      best = c;
      bestIndex = i;
    }
    if (!best) return;
    lastOrder = best->sortOrder;
    lastIndex = bestIndex;
    VisitTree(best->Object(), RectLayout::PlaceCanvas(*best, screenSize), walk);
  }
}

}  // namespace kindling
