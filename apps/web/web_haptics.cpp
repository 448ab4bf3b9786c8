/*
 * Turns haptic requests into browser vibration times: single buzzes go through the inherited
 * Vibrate, patterns straight to Emscripten.
 */
#include "web_haptics.hpp"

#include <emscripten/html5.h>

namespace kindling::web {

void WebHaptics::DeviceVibrate(int milliseconds) {
  // A length of 0 would cancel a buzz already running.
  if (milliseconds > 0) emscripten_vibrate(milliseconds);
}

void WebHaptics::DeviceImpact(HapticImpact strength) {
  // The vibrator has no strengths, only lengths: a longer buzz feels heavier.
  static constexpr int kMilliseconds[] = {10, 20, 35, 15, 8};
  const auto index = static_cast<int>(strength);
  // A strength outside the table gets 15 ms.
  Vibrate(index >= 0 && index < 5 ? kMilliseconds[index] : 15);
}

void WebHaptics::DeviceNotify(HapticNotification kind) {
  switch (kind) {
    case HapticNotification::Success: {
      // Entries alternate buzz and pause: 20 ms on, 60 off, 20 on.
      int pattern[] = {20, 60, 20};
      emscripten_vibrate_pattern(pattern, 3);
      break;
    }
    case HapticNotification::Warning:
      Vibrate(40);
      break;
    case HapticNotification::Failure: {
      int pattern[] = {50, 50, 50, 50, 50};
      emscripten_vibrate_pattern(pattern, 5);
      break;
    }
  }
}

}  // namespace kindling::web
