#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// From its first frame (its first frame enabled), shows `particleObject` after `delay` seconds
// for 1.7 s.
class ActiveParticleAfterSomeTime : public Component {
 public:
  static constexpr float kShownSeconds = 1.7f;

  void OnFirstFrame() override;

  SceneObject* particleObject = nullptr;
  float delay = 0.0f;

 private:
  Sequence Show();
};

}  // namespace kindling
