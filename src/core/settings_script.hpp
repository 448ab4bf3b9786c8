#pragma once
#include <string>

#include "platform/scene/component.hpp"

namespace kindling {

class Button;
class Image;

// The settings panel: two switches, sound and vibration, kept only in the store. Every sound
// and haptic effect reads them at the moment it plays. Public fields are set with the scene;
// the images and buttons are widgets of the same scene.
class SettingsScript : public Component {
 public:
  // Store keys (ints). Only exactly 1 counts as on; a missing key reads 0.
  static constexpr const char* kSoundsKey = "Sounds";
  static constexpr const char* kVibrationKey = "Vibration";
  // 1 once the two switches have been given their first values.
  static constexpr const char* kFirstSettingsKey = "FirstSettings";

  Image* soundImage = nullptr;
  std::string soundOnSprite;
  std::string soundOffSprite;
  Image* vibrationImage = nullptr;
  std::string vibrationOnSprite;
  std::string vibrationOffSprite;
  // The switch buttons; when set, pressing them calls SetSound() / SetVibration().
  Button* soundButton = nullptr;
  Button* vibrationButton = nullptr;

  static bool IsSoundOn();
  static bool IsVibrationOn();

  void OnCreated() override;
  // A first run switches both on; then the pictures follow the store and the music starts
  // when sound is on.
  void OnFirstFrame() override;

  // Flip a switch, store it at once and show it; sound also starts or stops the music.
  void SetSound();
  void SetVibration();

  const char* DescribedName() const override { return "SettingsScript"; }
  void Describe(nlohmann::json& out) const override;

 private:
  void ShowSound(bool on);
  void ShowVibration(bool on);
};

}  // namespace kindling
