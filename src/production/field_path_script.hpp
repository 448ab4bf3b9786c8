#pragma once
#include <vector>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// The level's walks, as points its authors placed; nothing here moves or chooses them.
class FieldPathScript : public Component {
 public:
  // Point 0 is the pick-up place at the box; new workers join at index 10.
  std::vector<SceneObject*> pathTowardsMatchStick;
  std::vector<SceneObject*> exitBasePoint;  // a worker walks to the first one after a drop
  SceneObject* endTarget = nullptr;
  std::vector<SceneObject*> characterComingPath;
  std::vector<SceneObject*> characterBurningPath;
  std::vector<SceneObject*> characterTargetPath;
  std::vector<SceneObject*> characterFirePath;
  std::vector<SceneObject*> characterBackPath;
  std::vector<SceneObject*> vipComingPath;
  std::vector<SceneObject*> vipGoingPath;
};

}  // namespace kindling
