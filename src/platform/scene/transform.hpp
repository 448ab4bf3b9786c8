#pragma once
#include <cstdint>

#include "platform/math/quat.hpp"
#include "platform/math/vec.hpp"

namespace kindling {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. The local values are
// set through setters, which mark this transform and everything below it as moved; the world
// values are rebuilt on the first query after a move, so a query of an unmoved transform is a
// read.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : _object(&owner) {}

  SceneObject& Object() const { return *_object; }
  Transform* Parent() const;

  const Vec3& LocalPosition() const { return _localPosition; }
  const Quat& LocalRotation() const { return _localRotation; }
  const Vec3& LocalScale() const { return _localScale; }
  // Setting the value already held moves nothing.
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);

  Vec3 Position() const { return Refreshed().position; }
  void SetPosition(Vec3 world);
  Quat Rotation() const { return Refreshed().rotation; }
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 LossyScale() const { return Refreshed().scale; }

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(Vec3 localDegrees) { SetLocalRotation((_localRotation * Quat::Euler(localDegrees)).Normalized()); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // The columns of the world matrix: the local axes in the world (scale included), then the
  // world position.
  void WorldColumns(Vec3 out[4]) const;

  // Changes whenever the world values may have changed; equal stamps mean an unmoved transform.
  std::uint64_t WorldStamp() const { return Refreshed().stamp; }

  // The object was put under another parent (its scene object says so).
  void ParentChanged() { Moved(); }

 private:
  struct World {
    std::uint64_t stamp = 0;
    Vec3 axes[3];  // the local axes in the world, scale included
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Marks this transform and everything below it. A moved transform's children are all marked
  // already, so marking stops there.
  void Moved();
  const World& Refreshed() const { return _moved ? Rebuilt() : _world; }
  const World& Rebuilt() const;

  SceneObject* _object;
  Vec3 _localPosition{};
  Quat _localRotation = Quat::Identity();
  Vec3 _localScale = Vec3::One();
  mutable bool _moved = true;
  mutable World _world;
};

}  // namespace kindling
