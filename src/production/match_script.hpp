#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class MeshRenderer;
class SceneObject;

// A flying stick of the super worker: reserves a slot, flies after a moving aim point and,
// landing, lays and pays for that slot as a worker would.
class MatchScript : public Component {
 public:
  static constexpr float kLandDistance = 0.2f;
  static constexpr float kLandScale = 1.5f;
  static constexpr float kLandScaleSeconds = 0.5f;

  // Made into the pool: off, and its first child's mesh noted.
  void OnSpawn();
  // Reserves the next free slot; the target stays empty when none is left.
  void SetTarget();
  // Lets the stick go from `holdPos` with the slot's look; nothing without a reserved slot.
  void Fire(const SceneObject& holdPos, const MeshRenderer* mesh);
  // One frame of flight, driven by the pool's owner while the stick is on.
  void CustomUpdate();

  SceneObject* PrevTarget() const { return _prevTarget; }

  float speed = 0;
  Vec3 startPosition{};
  SceneObject* target = nullptr;

 private:
  void Land();

  SceneObject* _prevTarget = nullptr;
  MeshRenderer* _meshFilter = nullptr;
};

}  // namespace kindling
