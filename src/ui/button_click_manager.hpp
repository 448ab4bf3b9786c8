#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

enum class ButtonOptions { FarmerButton = 0, WaterButton = 1, TruckButton = 2 };

// Gives a button the interface's click sound.
class ButtonClickManager : public Component {
 public:
  ButtonOptions clickButtonOptions = ButtonOptions::FarmerButton;

  void MyOptions();
};

}  // namespace kindling
