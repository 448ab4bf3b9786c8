#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class Image;

// A timed bonus offer's button: it shows with a full fill that empties over the offer's time,
// then hides and tells the timed offers that the next one may come.
class ButtonScript : public Component {
 public:
  void ShowButton(float seconds);

  Image* fillAmountImage = nullptr;
};

}  // namespace kindling
