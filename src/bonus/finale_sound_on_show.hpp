#pragma once
#include "core/sound_manager.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// Plays a finale sound whenever its object is switched on: a rocket's burst at the top of its
// flight, the confetti over a finished picture.
class FinaleSoundOnShow : public Component {
 public:
  FinaleSound sound = FinaleSound::RocketBurst;

  void OnSwitchedOn() override;
};

}  // namespace kindling
