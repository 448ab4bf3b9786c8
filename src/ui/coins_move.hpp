#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// One flying coin (or gem): pops up where it was placed and flies to its destination, where it
// buzzes once and switches itself off.
class CoinsMove : public Component {
 public:
  static constexpr float kArriveDistance = 0.1f;
  static constexpr float kArriveVibrationMs = 2.0f;

  SceneObject* destination = nullptr;
  float moveSpeed = 1.0f;
  bool isGem = false;

  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnFrame() override;

  void ChangeSpeed(float speed) { moveSpeed = speed; }
  bool IsMoving() const { return _moving; }

 private:
  Vec3 _startPosition;
  bool _moving = false;
};

}  // namespace kindling
