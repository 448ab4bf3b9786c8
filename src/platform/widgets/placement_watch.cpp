/*
 * Detects movement by comparing snapshots. Changed first compares the screen and the watched list,
 * then re-reads every recorded node through Read; on any difference it records all chains anew and
 * returns true. Nodes keep plain pointers that the next call reads through, so objects, layouts
 * and canvases must live until then.
 */
#include "platform/widgets/placement_watch.hpp"

#include <algorithm>

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {

PlacementWatch::Node PlacementWatch::Read(const SceneObject& object, bool ownScale, const RectLayout* layout,
                                          const Canvas* canvas) {
  Node n;
  n.object = &object;
  n.parent = object.Parent();
  n.layout = layout;
  n.canvas = canvas;
  n.ownScale = ownScale;
  n.on = object.IsOn();
  n.destroyed = object.IsDestroyed();
  n.position = object.transform.LocalPosition();
  const Vec3 scale = object.transform.LocalScale();
  // Reduced to 1 or 0, a pulse from 1.0 to 1.1 compares equal, while shrinking to 0 shows as a
  // change.
  n.scale = ownScale ? scale : Vec3{scale.x > 0 && scale.y > 0 ? 1.0f : 0.0f, 0, 0};
  if (layout) {
    n.anchorMin = layout->anchorMin;
    n.anchorMax = layout->anchorMax;
    n.pivot = layout->pivot;
    n.sizeDelta = layout->sizeDelta;
  }
  if (canvas) {
    n.referenceSize = canvas->referenceSize;
    n.scaleMode = canvas->scaleMode;
    n.matchWidthOrHeight = canvas->matchWidthOrHeight;
  }
  return n;
}

bool PlacementWatch::Changed(std::span<const Watched> objects, Vec2 screenSize) {
  // Reuses the layout and canvas found at recording, which spares a component search on every
  // look.
  const auto unchanged = [](const Node& n) { return Read(*n.object, n.ownScale, n.layout, n.canvas) == n; };
  // Iterator forms: the browser build's standard library has no range algorithms.
  if (screenSize == _screen && std::equal(objects.begin(), objects.end(), _objects.begin(), _objects.end()) &&
      std::all_of(_nodes.begin(), _nodes.end(), unchanged)) {
    return false;
  }
  // Looked up afresh: a chain that changed may hold other objects now.
  _screen = screenSize;
  _objects.assign(objects.begin(), objects.end());
  _nodes.clear();
  const auto read = [this](const SceneObject& o, bool ownScale) {
    _nodes.push_back(Read(o, ownScale, o.GetComponent<RectLayout>(), o.GetComponent<Canvas>()));
  };
  for (const Watched& w : objects) {
    const SceneObject* o = w.object;
    if (!w.ownScale) {
      // Only the widget itself gets the reduced scale. If it is also a parent of another watched
      // widget, it is recorded a second time in full, because the search below accepts only
      // full-scale nodes.
      read(*o, false);
      o = o->Parent();
    }
    // A chain met before is recorded up to its root already.
    for (; o && std::none_of(_nodes.begin(), _nodes.end(), [o](const Node& n) { return n.object == o && n.ownScale; });
         o = o->Parent()) {
      read(*o, true);
    }
  }
  return true;
}

}  // namespace kindling
