#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/component.hpp"

namespace kindling {

class SceneObject;

// Moves its object along a path of points at a steady speed while it is enabled, through each
// point's world position in turn; its turn is left alone. An empty path leaves it where it is.
class PathFollower : public Component {
 public:
  void OnFrame() override;
  bool IsAtEnd() const { return next >= points.size(); }

  std::vector<SceneObject*> points;  // taken from the path's children
  float speed = 12.0f;               // units per second
  bool switchOffAtEnd = false;
  std::size_t next = 0;

  // Follows the children of `path`.
  void SetPath(SceneObject& path);
};

}  // namespace kindling
