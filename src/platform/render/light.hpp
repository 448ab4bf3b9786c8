#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

enum class LightKind { Directional, Point, Spot };

// A light of its object's transform (which way it points for directional and spot lights).
// Switching it off is switching the component or its object off.
class Light : public Component {
 public:
  LightKind kind = LightKind::Directional;
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot
  float spotAngle = 30.0f;  // spot, full cone in degrees

  bool IsLit() const { return IsActive() && intensity > 0.0f; }
};

}  // namespace kindling
