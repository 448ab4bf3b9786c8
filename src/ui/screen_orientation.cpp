/*
 * Tests the screen's shape each frame in Follow and, on a change, has Apply rewrite the canvas
 * reference and the listed widgets' anchors, pivot, size and position.
 */
#include "ui/screen_orientation.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/rect_layout.hpp"

namespace kindling {

void ScreenOrientation::Follow() {
  const Vec2 screen = App::Current().screenSize;
  // With minAspect 1.5, a screen of 1500 by 1000 is just landscape.
  const bool landscape = minAspect > 0 && screen.y > 0 && screen.x >= screen.y * minAspect;
  // `_applied` lets the first call through even on an upright screen, which equals the initial
  // `_landscape`.
  if (_applied && landscape == _landscape) return;
  Apply(landscape);
}

void ScreenOrientation::Apply(bool landscape) {
  _landscape = landscape;
  _applied = true;
  if (canvas) canvas->referenceSize = landscape ? landscapeReference : uprightReference;
  for (const Widget& w : widgets) {
    const Place& p = landscape ? w.landscape : w.upright;
    w.rect->anchorMin = p.anchorMin;
    w.rect->anchorMax = p.anchorMax;
    w.rect->pivot = p.pivot;
    w.rect->sizeDelta = p.size;
    Transform& t = w.rect->Object().transform;
    t.SetLocalPosition({p.position.x, p.position.y, t.LocalPosition().z});
  }
}

void ScreenOrientation::Describe(nlohmann::json& out) const {
  out["landscape"] = _landscape;
  out["widgets"] = widgets.size();
}

}  // namespace kindling
