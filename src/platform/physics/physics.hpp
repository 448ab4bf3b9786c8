#pragma once

namespace kindling {

class SceneManager;

// Box and sphere colliders, trigger contacts and ray casts.
class Physics {
 public:
  // One fixed step: moves nothing, reports bodies that entered triggers.
  void Step(SceneManager& scenes);
};

}  // namespace kindling
