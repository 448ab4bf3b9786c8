#include "core/settings_script.hpp"

#include <nlohmann/json.hpp>

#include "core/sound_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/image.hpp"

namespace kindling {
namespace {

SettingsStore& Store() { return App::Current().Store(); }

bool IsOne(const char* key) { return Store().GetInt(key, 0) == 1; }

// The player's choice is written through at once: a crash or a killed app must not bring
// back a switch the player turned off.
void Keep(const char* key, int value) {
  SettingsStore& store = Store();
  store.SetInt(key, value);
  store.Save();
}

void StartMusic() {
  if (SoundManager::instance) SoundManager::instance->PlaySounds();
}

void StopMusic() {
  if (SoundManager::instance) SoundManager::instance->StopSounds();
}

nlohmann::json SpriteOf(const Image* image) { return image ? nlohmann::json(image->sprite) : nlohmann::json(nullptr); }

}  // namespace

bool SettingsScript::IsSoundOn() { return IsOne(kSoundsKey); }

bool SettingsScript::IsVibrationOn() { return IsOne(kVibrationKey); }

void SettingsScript::OnCreated() {
  // A handle, not `this`: the button must not call into a panel that is gone.
  const Handle<SettingsScript> self(this);
  if (soundButton) {
    soundButton->AddListener([self] {
      if (SettingsScript* panel = self.Get()) panel->SetSound();
    });
  }
  if (vibrationButton) {
    vibrationButton->AddListener([self] {
      if (SettingsScript* panel = self.Get()) panel->SetVibration();
    });
  }
}

void SettingsScript::OnFirstFrame() {
  SettingsStore& store = Store();
  if (store.GetInt(kFirstSettingsKey, 0) == 0) {
    store.SetInt(kFirstSettingsKey, 1);
    store.SetInt(kSoundsKey, 1);
    store.SetInt(kVibrationKey, 1);
    store.Save();
  }
  // Anything but 1 is off, so an odd stored value shows the switch as the player hears it.
  const bool soundOn = IsSoundOn();
  ShowSound(soundOn);
  if (soundOn) StartMusic();
  ShowVibration(IsVibrationOn());
}

void SettingsScript::SetSound() {
  if (IsSoundOn()) {
    ShowSound(false);
    Keep(kSoundsKey, 0);
    StopMusic();
  } else {
    ShowSound(true);
    Keep(kSoundsKey, 1);
    StartMusic();
  }
}

void SettingsScript::SetVibration() {
  if (IsVibrationOn()) {
    ShowVibration(false);
    Keep(kVibrationKey, 0);
  } else {
    ShowVibration(true);
    Keep(kVibrationKey, 1);
  }
}

void SettingsScript::ShowSound(bool on) {
  if (soundImage) soundImage->sprite = on ? soundOnSprite : soundOffSprite;
}

void SettingsScript::ShowVibration(bool on) {
  if (vibrationImage) vibrationImage->sprite = on ? vibrationOnSprite : vibrationOffSprite;
}

void SettingsScript::Describe(nlohmann::json& out) const {
  const SettingsStore& store = Store();
  out["Sounds"] = store.GetInt(kSoundsKey, 0);
  out["Vibration"] = store.GetInt(kVibrationKey, 0);
  out["FirstSettings"] = store.GetInt(kFirstSettingsKey, 0);
  out["soundImage"] = SpriteOf(soundImage);
  out["vibrationImage"] = SpriteOf(vibrationImage);
  out["soundButton"] = soundButton != nullptr;
  out["vibrationButton"] = vibrationButton != nullptr;
}

}  // namespace kindling
