#include "core/vibration_manager.hpp"

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "core/settings_script.hpp"
#include "platform/log/log.hpp"

namespace kindling {

void vibrationManager::OnCreated() {
  // The first copy keeps the role. A later one is not destroyed: it often shares its object
  // with other managers.
  if (!instance) instance = this;
}

void vibrationManager::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void vibrationManager::vibration(float vibrationValue, HapticImpact /*feedback*/) {
  if (!SettingsScript::IsVibrationOn()) return;
  // Converting NaN or an out-of-range float to int is undefined; keep to what an int holds.
  if (!(vibrationValue >= 1.0f)) return;
  const int milliseconds = vibrationValue >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(vibrationValue);
  Haptics::Current().Vibrate(milliseconds);
}

void vibrationManager::ImpactClick(HapticImpact feedback) {
  if (SettingsScript::IsVibrationOn()) Haptics::Current().Impact(feedback);
}

void vibrationManager::NotificationClick(int index) {
  if (index < static_cast<int>(HapticNotification::Success) || index > static_cast<int>(HapticNotification::Failure)) {
    Log::Warning("vibrationManager: no haptic notification number " + std::to_string(index));
    return;
  }
  if (SettingsScript::IsVibrationOn()) Haptics::Current().Notify(static_cast<HapticNotification>(index));
}

void vibrationManager::Describe(nlohmann::json& out) const {
  out["isInstance"] = instance == this;
  out["vibrationOn"] = SettingsScript::IsVibrationOn();
}

}  // namespace kindling
