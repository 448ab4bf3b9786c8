#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// On the hire button: early in the game (hire track at its first step) it asks the tutorial to
// point the player at hiring.
class HiringHintButton : public Component {
 public:
  static constexpr int kLastHintedStep = 1;

  void OnFirstFrame() override;
};

}  // namespace kindling
