#pragma once
#include <cstdint>

#include "platform/math/quat.hpp"
#include "platform/math/vec.hpp"

namespace kindling {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. The world values are
// kept from the last query and rebuilt only when this transform's local values, its parent or
// anything above it changed since, so a query costs one look at each ancestor.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : _object(&owner) {}

  Vec3 localPosition{};
  Quat localRotation = Quat::Identity();
  Vec3 localScale = Vec3::One();

  SceneObject& Object() const { return *_object; }
  Transform* Parent() const;

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(Vec3 localDegrees) { localRotation = (localRotation * Quat::Euler(localDegrees)).Normalized(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // The columns of the world matrix: the local axes in the world (scale included), then the
  // world position.
  void WorldColumns(Vec3 out[4]) const;

  // Changes whenever the world values change; equal stamps mean an unmoved transform.
  std::uint64_t WorldStamp() const { return Refreshed().stamp; }

  // While one lives nothing may move, so a transform checked once is not checked again: a
  // renderer reading hundreds of objects under the same parents checks each parent once.
  class ReadOnlyPass {
   public:
    ReadOnlyPass();
    ~ReadOnlyPass();
    ReadOnlyPass(const ReadOnlyPass&) = delete;
    ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;
  };

 private:
  // The world values and what they were made from.
  struct World {
    Vec3 seenPosition;
    Quat seenRotation;
    Vec3 seenScale;
    const Transform* seenParent = nullptr;
    std::uint64_t seenParentStamp = 0;
    std::uint64_t stamp = 0;  // 0: not built yet
    std::uint64_t checkedInPass = 0;  // the read-only pass that last checked these
    Vec3 axes[3];             // the local axes in the world, scale included
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const World& Refreshed() const;

  SceneObject* _object;
  mutable World _world;
};

}  // namespace kindling
