#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class SceneObject;

enum class Panels { FarmerPanel = 0, WellPanel = 1, LevelUp = 2 };

// The timer record of one idle hint, kept by the SmartUIAIManager: how long the player has
// left the thing it is about alone, and the cool-down once it was shown.
class PanelOpenManager : public Component {
 public:
  static constexpr float kPressedTime = 20.0f;

  void OnCreated() override;
  void OnSwitchedOn() override { activateTimer = false; }
  void OnSwitchedOff() override { activateTimer = true; }
  // The player used what the hint is about: its idle time starts again.
  void Pressed();

  const char* DescribedName() const override { return "PanelOpenManager"; }
  void Describe(nlohmann::json& out) const override;

  float time = 0.0f;
  float secondTimer = 0.0f;
  float maxTimer = 20.0f;
  float timeToEnableAgain = 0.0f;
  float maxTimeToEnableAgain = 30.0f;
  bool activateTimer = false;
  Button* btn = nullptr;  // the button on the same object, when there is one
  bool panelOpened = false;
  SceneObject* coRelatedPopUp = nullptr;
  int counter = 0;
  Panels currentPanel = Panels::FarmerPanel;
};

}  // namespace kindling
