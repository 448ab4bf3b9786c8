/*
 * Places a widget by recursing to the root first, then working back down the parent chain. The
 * root starts from the bare screen, and the first canvas met from there replaces that with its own
 * scaled screen. Each object below, nested canvases included, is laid out in its parent's local
 * rectangle.
 */
#include "platform/widgets/rect_layout.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/widgets/canvas.hpp"

namespace kindling {
namespace {
constexpr Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Dividing by the scale keeps the result screen-sized: 800 pixels at scale 2 give a local range of
// -200 to 200, which maps back to 0 to 800.
WidgetPlacement Covering(Vec2 screenSize, float scale) {
  const Vec2 half = screenSize * (0.5f / scale);
  return {screenSize * 0.5f, {scale, scale}, Rect::FromMinMax(Vec2{} - half, half)};
}

WidgetPlacement PlaceFrom(const SceneObject& object, Vec2 screenSize, bool& underCanvas) {
  WidgetPlacement base;
  if (const SceneObject* parent = object.Parent()) {
    base = PlaceFrom(*parent, screenSize, underCanvas);
  } else {
    underCanvas = false;
    base = Covering(screenSize, 1.0f);
  }
  if (!underCanvas) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
      underCanvas = true;
      return RectLayout::PlaceCanvas(*canvas, screenSize);
    }
  }
  return RectLayout::PlaceChild(base, object);
}
}  // namespace

Rect RectLayout::ScreenRect(Vec2 screenSize) const { return Place(Object(), screenSize).Screen(); }

WidgetPlacement RectLayout::Place(const SceneObject& object, Vec2 screenSize) {
  bool underCanvas = false;
  return PlaceFrom(object, screenSize, underCanvas);
}

WidgetPlacement RectLayout::PlaceCanvas(const Canvas& canvas, Vec2 screenSize) {
  const float s = canvas.ScaleFactor(screenSize);
  // Covering divides by the scale, so zero or less falls back to 1.
  return Covering(screenSize, s > 0 ? s : 1.0f);
}

WidgetPlacement RectLayout::PlaceChild(const WidgetPlacement& parent, const SceneObject& child) {
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
  if (const RectLayout* layout = child.GetComponent<RectLayout>()) {
    anchorMin = layout->anchorMin;
    anchorMax = layout->anchorMax;
    pivot = layout->pivot;
    sizeDelta = layout->sizeDelta;
  }
  const Rect& pr = parent.local;
  const Vec2 low = pr.Min() + Mul(anchorMin, pr.Size());
  const Vec2 span = Mul(anchorMax - anchorMin, pr.Size());
  const Vec2 size = span + sizeDelta;
  const Vec3& offset = child.transform.LocalPosition();
  // The pivot sits at its share of the anchors' span, sizeDelta left out; a positive sizeDelta
  // then grows the rectangle around it, only to the right when pivot x is 0.
  const Vec2 pivotAt = low + Mul(span, pivot) + Vec2{offset.x, offset.y};
  const Vec3& scale = child.transform.LocalScale();
  WidgetPlacement placed;
  placed.origin = parent.ToScreen(pivotAt);
  placed.scale = Mul(parent.scale, {scale.x, scale.y});
  placed.local = Rect::FromMinMax(Vec2{} - Mul(size, pivot), Mul(size, Vec2{1, 1} - pivot));
  return placed;
}

}  // namespace kindling
