#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/math/vec.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class Image;
class Text;

// The settings panel's REDUCE MOTION switch. It shows whether motion is reduced now (the
// player's choice, or the device's wish while the player made none) and a press stores the
// opposite as the player's choice (a device setting, not progress). Pulses and particles
// started after it follow it.
class ReducedMotionSwitch : public Component {
 public:
  Button* button = nullptr;
  Image* face = nullptr;
  Text* caption = nullptr;
  Color onColour{0.30f, 0.62f, 0.25f, 1.0f};
  Color offColour{0.45f, 0.42f, 0.40f, 1.0f};

  void OnCreated() override;
  void OnSwitchedOn() override { Show(); }
  void Toggle();

  const char* DescribedName() const override { return "ReducedMotionSwitch"; }
  // {"reduced", "device", "chosen": -1 none, 0 off, 1 on}
  void Describe(nlohmann::json& out) const override;

 private:
  void Show();
  bool _wired = false;
};

}  // namespace kindling
