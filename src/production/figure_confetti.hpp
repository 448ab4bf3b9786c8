#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Sits on the level-end confetti: when it starts, it moves over the finished picture and
// spreads as wide as the picture, so the confetti rains on it instead of hiding it in a blob.
class FigureConfetti : public Component {
 public:
  // How high above the picture the confetti starts.
  float height = 2.5f;

  void OnSwitchedOn() override;
};

}  // namespace kindling
