#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

// Puts the current haptics into the automation state as "Haptics": `pulses` counts every
// vibration and pulse asked of the device so far.
class HapticsReport : public Component {
 public:
  const char* DescribedName() const override { return "Haptics"; }
  void Describe(nlohmann::json& out) const override;
};

}  // namespace kindling
