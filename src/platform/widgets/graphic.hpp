#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// Something a canvas draws in its object's rectangle: an image or a text.
class Graphic : public Component {
 public:
  Color color;  // its alpha is the opacity that fades animate
  // Taps on it stop here: the button it belongs to gets them, or nothing does. Decoration
  // that must not swallow taps turns this off.
  bool raycastTarget = true;
};

}  // namespace kindling
