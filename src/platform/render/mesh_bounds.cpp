/*
 * Measures what an object's meshes cover, first in the world and then on the screen. WorldBoundsOf
 * walks the tree and grows one box by each mesh's transformed corners; ScreenRectOf projects such
 * a box and takes the extent of the corners in front of the eye.
 */
#include "platform/render/mesh_bounds.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/rect.hpp"

namespace kindling {
namespace {
Bounds3 LocalBoundsOf(const MeshRenderer& renderer) {
  if (const MeshBoundsSource* source = MeshBoundsSource::Current) return source->LocalBounds(renderer);
  Bounds3 cube;
  cube.Include({-0.5f, -0.5f, -0.5f});
  cube.Include({0.5f, 0.5f, 0.5f});
  return cube;
}

void AddObject(const SceneObject& object, bool withChildren, Bounds3& out) {
  if (const auto* renderer = object.GetComponent<MeshRenderer>(); renderer && renderer->IsEnabled() &&
                                                                  renderer->mesh != MeshKind::None) {
    const Bounds3 local = LocalBoundsOf(*renderer);
    if (!local.Empty()) {
      // All eight corners count, since a rotation can make any of them the outermost: a unit cube
      // turned 45 degrees about y spans about 1.41 in x, not 1.
      for (int i = 0; i < 8; ++i) out.Include(object.transform.TransformPoint(local.Corner(i)));
    }
  }
  // The starting object is measured even when it is off; a child that is off hides its whole
  // subtree.
  if (!withChildren) return;
  for (const SceneObject* child : object.Children()) {
    if (child->IsOn()) AddObject(*child, true, out);
  }
}
}  // namespace

Bounds3 WorldBoundsOf(const SceneObject& object, bool withChildren) {
  Bounds3 out;
  AddObject(object, withChildren, out);
  return out;
}

Rect ScreenRectOf(const Bounds3& box, const Camera& camera, Vec2 screenSize) {
  if (box.Empty()) return {};
  Vec2 lo{0, 0}, hi{0, 0};
  bool any = false;
  for (int i = 0; i < 8; ++i) {
    const Vec3 p = camera.WorldToScreenPoint(box.Corner(i), screenSize);
    if (p.z <= 0.0f) continue;
    // The first corner kept sets both ends; starting from 0,0 would stretch the rectangle to the
    // screen's origin.
    if (!any) {
      lo = hi = {p.x, p.y};
      any = true;
      continue;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return any ? Rect::FromMinMax(lo, hi) : Rect{};
}

}  // namespace kindling
