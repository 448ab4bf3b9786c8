#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// Puts its object at its starting marker when it starts.
class MatchBoxActive : public Component {
 public:
  void OnFirstFrame() override;

  SceneObject* startingPosition = nullptr;
  SceneObject* endingPosition = nullptr;  // placed with the scene, not used
};

}  // namespace kindling
