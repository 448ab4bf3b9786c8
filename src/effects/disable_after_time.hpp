#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Switches its object off `lifeTime` seconds after each time it is switched on.
class DisableAfterTime : public Component {
 public:
  void OnSwitchedOn() override;

  float lifeTime = 4.0f;

 private:
  Sequence Expire();
};

}  // namespace kindling
