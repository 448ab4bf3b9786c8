/*
 * Composes world position, rotation, scale and axes from local values, on demand. Setters store a
 * local value and mark the subtree; the next query rebuilds a marked transform after its ancestors
 * and caches the outcome. World-space setters convert through the parent chain, then end in the
 * local setters.
 */
#include "platform/scene/transform.hpp"

#include <cstring>

#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {
// A zero divisor gives 0 instead of infinity or NaN: {4, 5, 6} by {2, 0, 3} is {2, 0, 2}.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto div = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// Unique over every transform, so a parent swapped for another never matches an old stamp.
std::uint64_t gLastStamp = 0;

// Unlike a float comparison, this takes a NaN as equal to the same NaN, and 0.0 as different from
// -0.0.
bool SameBits(const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

Transform* Transform::Parent() const {
  SceneObject* parent = _object->Parent();
  return parent ? &parent->transform : nullptr;
}

void Transform::SetLocalPosition(Vec3 position) {
  if (SameBits(position, _localPosition)) return;
  _localPosition = position;
  Moved();
}

void Transform::SetLocalRotation(Quat rotation) {
  if (SameBits(rotation, _localRotation)) return;
  _localRotation = rotation;
  Moved();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (SameBits(scale, _localScale)) return;
  _localScale = scale;
  Moved();
}

void Transform::Moved() {
  if (_moved) return;
  _moved = true;
  for (SceneObject* child : _object->Children()) child->transform.Moved();
}

const Transform::World& Transform::Rebuilt() const {
  World& w = _world;
  const Transform* parent = Parent();
  // Refreshing the parent first clears marks from the root down, so no unmarked transform is left
  // below a marked one; Moved relies on that to stop early.
  const World* above = parent ? &parent->Refreshed() : nullptr;
  _moved = false;
  w.stamp = ++gLastStamp;
  const Vec3 local[3] = {_localRotation * Vec3{_localScale.x, 0, 0}, _localRotation * Vec3{0, _localScale.y, 0},
                         _localRotation * Vec3{0, 0, _localScale.z}};
  if (!above) {
    for (int i = 0; i < 3; ++i) w.axes[i] = local[i];
    w.position = _localPosition;
    w.rotation = _localRotation;
    w.scale = _localScale;
    return w;
  }
  auto place = [above](Vec3 v) { return above->axes[0] * v.x + above->axes[1] * v.y + above->axes[2] * v.z; };
  for (int i = 0; i < 3; ++i) w.axes[i] = place(local[i]);
  // Only a position takes the parent's origin; axes are directions. Under an unrotated parent at x
  // = 10 with scale 2, local x = 1 lands at 2 + 10 = 12.
  w.position = place(_localPosition) + above->position;
  // Products of unit rotations stay unit to float precision; no need to renormalise per level.
  w.rotation = above->rotation * _localRotation;
  w.scale = Scale(above->scale, _localScale);
  return w;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const World& w = Refreshed();
  return w.axes[0] * local.x + w.axes[1] * local.y + w.axes[2] * local.z + w.position;
}

void Transform::WorldColumns(Vec3 out[4]) const {
  const World& w = Refreshed();
  for (int i = 0; i < 3; ++i) out[i] = w.axes[i];
  out[3] = w.position;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* parent = Parent();
  Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  // The ancestors are undone first, then this level's offset, rotation and scale, the reverse of
  // the order in which Rebuilt applies them.
  return SafeDivide(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  const Transform* parent = Parent();
  // World is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 direction = worldTarget - Position();
  if (direction.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(direction, up));
}

}  // namespace kindling
