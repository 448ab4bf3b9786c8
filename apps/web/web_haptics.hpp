#pragma once
#include "platform/audio/haptics.hpp"

namespace kindling::web {

// The phone's vibrator through the page; browsers without one ignore it.
class WebHaptics : public Haptics {
 public:
  void Vibrate(int milliseconds) override;
  void Impact(HapticImpact strength) override;
  void Notify(HapticNotification kind) override;
};

}  // namespace kindling::web
