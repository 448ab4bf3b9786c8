/*
 * Works out world values on demand and keeps them for the next query. The getters go through
 * Refreshed, which brings the ancestors up to date first and rebuilds only if an input differs
 * from the one used last time. The setters turn a world value into the parent's space and write
 * just the local field, so the next query notices the change by comparison.
 */
#include "platform/scene/transform.hpp"

#include <cstring>

#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {
// An axis scaled to zero gives 0 instead of infinity or NaN: (6, 4, 2) over (2, 0, 1) is (3, 0,
// 2).
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto div = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// Unique over every transform, so a parent swapped for another never matches an old stamp.
std::uint64_t gLastStamp = 0;
// Counted up before use, so a real pass is never 0 and marks left by earlier passes do not match.
std::uint64_t gLastPass = 0;
std::uint64_t gOpenPass = 0;  // 0: none, everything is checked

// Compares bytes, so an unchanged NaN counts as equal and does not force a rebuild on every query.
// 0.0 and -0.0 differ, which costs only one extra rebuild.
bool SameBits(const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

Transform* Transform::Parent() const {
  SceneObject* parent = _object->Parent();
  return parent ? &parent->transform : nullptr;
}

Transform::ReadOnlyPass::ReadOnlyPass() { gOpenPass = ++gLastPass; }

// Passes do not nest: the end of an inner one turns checking back on for the outer one too.
Transform::ReadOnlyPass::~ReadOnlyPass() { gOpenPass = 0; }

const Transform::World& Transform::Refreshed() const {
  World& w = _world;
  if (gOpenPass != 0 && w.checkedInPass == gOpenPass) return w;
  // Outside a pass this stores 0, which the test above does not accept as checked.
  w.checkedInPass = gOpenPass;
  const Transform* parent = Parent();
  // The parent is refreshed first, so its stamp already reflects a move anywhere higher up.
  const World* above = parent ? &parent->Refreshed() : nullptr;
  if (w.stamp != 0 && SameBits(w.seenPosition, localPosition) && SameBits(w.seenRotation, localRotation) &&
      SameBits(w.seenScale, localScale) && w.seenParent == parent && (!above || w.seenParentStamp == above->stamp)) {
    return w;
  }
  w.seenPosition = localPosition;
  w.seenRotation = localRotation;
  w.seenScale = localScale;
  w.seenParent = parent;
  w.seenParentStamp = above ? above->stamp : 0;
  // A new stamp makes each child's seenParentStamp differ, so children rebuild when they are next
  // queried.
  w.stamp = ++gLastStamp;
  const Vec3 local[3] = {localRotation * Vec3{localScale.x, 0, 0}, localRotation * Vec3{0, localScale.y, 0},
                         localRotation * Vec3{0, 0, localScale.z}};
  if (!above) {
    for (int i = 0; i < 3; ++i) w.axes[i] = local[i];
    w.position = localPosition;
    w.rotation = localRotation;
    w.scale = localScale;
    return w;
  }
  // Applies the parent's axes without its position. With a parent at x = 10 scaled by 2, a child
  // at local x = 1 gets 2 here and then 12 in the world.
  auto place = [above](Vec3 v) { return above->axes[0] * v.x + above->axes[1] * v.y + above->axes[2] * v.z; };
  for (int i = 0; i < 3; ++i) w.axes[i] = place(local[i]);
  w.position = place(localPosition) + above->position;
  // Products of unit rotations stay unit to float precision; no need to renormalise per level.
  w.rotation = above->rotation * localRotation;
  // Three factors cannot express the skew a turned child gets under an uneven scale; the axes do
  // hold it.
  w.scale = Scale(above->scale, localScale);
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
  // Undoes the ancestors from the root down, then this transform's position, rotation and scale in
  // that order. With the parent above, world x = 13 becomes (13 - 10) / 2 = 1.5 in its space.
  Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return SafeDivide(localRotation.Inverse() * (inParent - localPosition), localScale);
}

Vec3 Transform::Position() const { return Refreshed().position; }

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = Parent();
  localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const { return Refreshed().rotation; }

void Transform::SetRotation(Quat world) {
  const Transform* parent = Parent();
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation = parent ? parent->Rotation().Inverse() * world : world;
}

Vec3 Transform::LossyScale() const { return Refreshed().scale; }

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 direction = worldTarget - Position();
  // A target this close gives no usable direction, so the rotation stays as it is.
  if (direction.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(direction, up));
}

}  // namespace kindling
