#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// The colours of one image or label for each state of the button it belongs to; the graphic's
// own colour is the normal one. Without it a button's parts are tinted by a fixed rule.
class StateColors : public Component {
 public:
  Color pressed;
  Color disabled;   // not interactable: cannot be afforded now
  Color finished;   // nothing left to buy (an upgrade at its maximum)
};

}  // namespace kindling
