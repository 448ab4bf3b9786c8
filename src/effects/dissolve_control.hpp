#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class Material;
class SceneObject;

// Drives the dissolve of one mesh: a fill of 0..1 maps onto the material's own "_Fill" range.
class DissolveControl : public Component {
 public:
  static constexpr const char* kFill = "_Fill";

  void OnFirstFrame() override;
  void OnFrame() override;
  void setFill(float fillPercentage);

  float minValue = 0;
  float maxValue = 1;
  float valueRange = 1;
  bool autoUpdate = false;
  float fill = 0;
  SceneObject* outerMatchStick = nullptr;  // its first material is driven

 private:
  // Found on first use too, so a fill set before the first frame is not lost.
  Material* Driven();
  Material* _material = nullptr;
};

}  // namespace kindling
