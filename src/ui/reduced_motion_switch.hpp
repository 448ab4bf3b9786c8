#pragma once
#include <nlohmann/json_fwd.hpp>

#include "ui/settings_switch.hpp"

namespace kindling {

// The settings panel's REDUCE MOTION switch. It shows whether motion is reduced now (the
// player's choice, or the device's wish while the player made none) and a press stores the
// opposite as the player's choice (a device setting, not progress). Pulses and particles
// started after it follow it.
class ReducedMotionSwitch : public SettingsSwitch {
 public:
  const char* DescribedName() const override { return "ReducedMotionSwitch"; }
  // {"reduced", "device", "chosen": -1 none, 0 off, 1 on}
  void Describe(nlohmann::json& out) const override;

 protected:
  bool IsOn() const override;
  void Flip() override;
};

}  // namespace kindling
