#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"
#include "platform/widgets/rect.hpp"
#include "platform/widgets/widget_placement.hpp"

namespace kindling {

class Canvas;
class SceneObject;

// A widget's rectangle relative to its parent's. The anchors are shares of the parent's
// rectangle (0,0 lower left, 1,1 upper right): equal anchors pin a point, apart they stretch.
// The size is the anchors' span plus `sizeDelta`, in canvas units. The transform's local
// position (x, y) moves the pivot off its anchor point, and its local scale scales the widget
// and its children about the pivot, so position and scale tweens work on widgets unchanged.
// An object under a canvas without a RectLayout covers its parent's rectangle.
class RectLayout final : public Component {
 public:
  RectLayout() = default;
  explicit RectLayout(Vec2 size) : sizeDelta(size) {}  // a fixed-size widget centred on its parent

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Covers the parent's rectangle exactly.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
  }
  void SetAnchors(Vec2 point) { anchorMin = anchorMax = point; }

  // The rectangle in screen pixels for a screen of `screenSize` pixels.
  Rect ScreenRect(Vec2 screenSize) const;

  // Placement of any object: through its parents up to the first canvas, which covers the
  // screen; an object under no canvas lays out on the bare screen at one pixel per unit.
  static WidgetPlacement Place(const SceneObject& object, Vec2 screenSize);
  // The child's placement given its parent's.
  static WidgetPlacement PlaceChild(const WidgetPlacement& parent, const SceneObject& child);
  static WidgetPlacement PlaceCanvas(const Canvas& canvas, Vec2 screenSize);
};

}  // namespace kindling
