#pragma once
#include "platform/math/vec.hpp"

namespace kindling {

class Button;
class SceneObject;
class StateColors;

// How a button shows its state on the images and labels it is made of.
class WidgetLook {
 public:
  // What a graphic is to its button: its face (a plain box or a frame sprite), an icon drawn
  // whole, or a label.
  enum class Part { Face, Icon, Text };

  // Faces of a button that cannot be pressed now, and their labels, when no state colours say
  // otherwise: a dark slate under a light grey, readable (above 4.5:1) whatever the colours were.
  static constexpr Color kDisabledFace{0.28f, 0.31f, 0.36f, 1.0f};
  static constexpr Color kDisabledText{0.89f, 0.90f, 0.92f, 1.0f};

  // The nearest button on the object's parent chain, itself included; null when none.
  static const Button* OwningButton(const SceneObject& object);
  // With state colours: the one for the button's state (pressed, then finished, then not
  // interactable, else the graphic's own). Without: a pressed face darker, a disabled face
  // slate with light labels and faded icons, otherwise the colour as set.
  static Color Tint(Color color, const Button* button, const StateColors* states = nullptr, Part part = Part::Face);
};

}  // namespace kindling
