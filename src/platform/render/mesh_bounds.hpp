#pragma once
#include <algorithm>

#include "platform/math/vec.hpp"

namespace kindling {

class Camera;
class MeshRenderer;
class SceneObject;
struct Rect;

// An axis-aligned box; empty until a point is included.
struct Bounds3 {
  Vec3 min{1, 1, 1};
  Vec3 max{0, 0, 0};

  bool Empty() const { return min.x > max.x; }
  void Include(Vec3 p) {
    if (Empty()) {
      min = max = p;
      return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Include(const Bounds3& other) {
    if (other.Empty()) return;
    Include(other.min);
    Include(other.max);
  }
  Vec3 Corner(int i) const { return {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z}; }
};

// The shapes' sizes live with the renderer's shape library; it registers itself here so that
// headless code can measure what would be drawn. Without it every mesh counts as a unit cube.
class MeshBoundsSource {
 public:
  static inline const MeshBoundsSource* Current = nullptr;
  virtual Bounds3 LocalBounds(const MeshRenderer& renderer) const = 0;

 protected:
  ~MeshBoundsSource() = default;
};

// What the object's mesh (and, with `withChildren`, every mesh below it that is on) covers in
// the world; empty when there is none.
Bounds3 WorldBoundsOf(const SceneObject& object, bool withChildren);

// The box's screen rectangle through the camera (bottom-left pixels); points behind the eye
// are left out, so an empty rectangle means nothing of it is in front.
Rect ScreenRectOf(const Bounds3& box, const Camera& camera, Vec2 screenSize);

}  // namespace kindling
