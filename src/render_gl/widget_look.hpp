#pragma once
#include "platform/math/vec.hpp"

namespace kindling {

class Button;
class SceneObject;

// How a button shows its state on the images and labels it is made of.
class WidgetLook {
 public:
  // The nearest button on the object's parent chain, itself included; null when none.
  static const Button* OwningButton(const SceneObject& object);
  // Pressed: darker. Not interactable: greyed and faded. Otherwise the colour as set.
  static Color Tint(Color color, const Button* button);
};

}  // namespace kindling
