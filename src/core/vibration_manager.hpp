#pragma once
#include "platform/audio/haptics.hpp"
#include "platform/scene/component.hpp"

namespace kindling {

// The haptics manager: vibrations of a given length and the plug-in's impact and notification
// pulses, all only while the player's vibration switch is on.
class vibrationManager : public Component {
 public:
  // The first one created; later copies leave it be and keep out of the way.
  static inline vibrationManager* instance = nullptr;

  void OnCreated() override;
  void OnDestroyed() override;

  // Vibrates for `vibrationValue` milliseconds, truncated to whole ones (callers pass 2 or 5).
  // Less than one millisecond, or no number at all, is no vibration. `feedback` is not used.
  void vibration(float vibrationValue, HapticImpact feedback = HapticImpact::Light);
  void ImpactClick(HapticImpact feedback);
  // `index` is a HapticNotification number; one outside them is logged and ignored.
  void NotificationClick(int index);

  const char* DescribedName() const override { return "vibrationManager"; }
  void Describe(nlohmann::json& out) const override;
};

}  // namespace kindling
