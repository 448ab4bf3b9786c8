#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// A moving aim point: sets off from the aim points' start and heads straight for a slot. A
// flying stick chases it, so the stick's path bends into the slot.
class CurveTarget : public Component {
 public:
  static constexpr float kArriveDistance = 0.2f;

  void OnCreated() override;
  void OnFrame() override;

  void OnPool(float speed, SceneObject* target);
  void OnSpawn() {}

  SceneObject* Target() const { return _target; }

 private:
  float _speed = 0;
  SceneObject* _target = nullptr;
  Vec3 _startPosition{};
};

}  // namespace kindling
