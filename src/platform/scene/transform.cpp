#include "platform/scene/transform.hpp"

#include "platform/scene/scene_object.hpp"

namespace kindling {
namespace {
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto div = [](float n, float d) { return d != 0.0f ? n / d : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

Transform* Transform::Parent() const {
  SceneObject* parent = _object->Parent();
  return parent ? &parent->transform : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition + localRotation * Scale(localScale, local);
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* parent = Parent();
  Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return SafeDivide(localRotation.Inverse() * (inParent - localPosition), localScale);
}

Vec3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = Parent();
  localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
  const Transform* parent = Parent();
  // Products of unit rotations stay unit to float precision; no need to renormalise per level.
  return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
  const Transform* parent = Parent();
  localRotation = parent ? parent->Rotation().Inverse() * world : world;
}

Vec3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 direction = worldTarget - Position();
  if (direction.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(direction, up));
}

}  // namespace kindling
