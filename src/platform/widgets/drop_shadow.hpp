#pragma once
#include <string>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// A soft shadow drawn just before its object's image: `sprite` (a blurred nine-slice shape)
// over the object's rectangle grown by `spread` and moved by `offset`, both in canvas units.
class DropShadow : public Component {
 public:
  std::string sprite;
  Vec2 offset{0.0f, -10.0f};
  float spread = 20.0f;
  Color color{0.0f, 0.0f, 0.0f, 0.35f};
};

}  // namespace kindling
