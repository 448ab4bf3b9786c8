#include "platform/widgets/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

// Kept in a list so drawing and hit tests find the roots without searching every component.
Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (referenceSize.x <= 0 || referenceSize.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
  const float byWidth = screenSize.x / referenceSize.x;
  const float byHeight = screenSize.y / referenceSize.y;
  if (scaleMode == CanvasScale::Fit) return std::min(byWidth, byHeight);
  // Blending in log space keeps the scale the same whether the screen grows wider or taller.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match);
}

Canvas* Canvas::Of(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

bool Canvas::LetsShow(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>(); c && !c->IsEnabled()) return false;
  }
  return true;
}

}  // namespace kindling
