#pragma once
#include "platform/audio/haptics.hpp"

namespace kindling::web {

// The phone's vibrator through the page; browsers without one ignore it.
class WebHaptics : public Haptics {
 protected:
  void DeviceVibrate(int milliseconds) override;
  void DeviceImpact(HapticImpact strength) override;
  void DeviceNotify(HapticNotification kind) override;
};

}  // namespace kindling::web
