#pragma once
#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Image;

// Shows on a button bought with gems whether the player has enough of them. Runs only while
// its panel is open; the button stays pressable, so a short purchase leads to the
// not-enough-gems panel.
class GemPriceLook : public Component {
 public:
  void OnFrame() override;

  Image* face = nullptr;
  int price = 0;
  Color affordable;
  Color unaffordable;
};

}  // namespace kindling
