#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// Moves its crop object to the starting marker when it starts.
class SpawnCropObjects : public Component {
 public:
  void OnFirstFrame() override;

  SceneObject* cropObject = nullptr;
  SceneObject* startingPoint = nullptr;
};

}  // namespace kindling
