#pragma once

namespace kindling {

class RecordingHaptics;

// Strengths and kinds of the device's short haptic pulses; the numbers are the ones game
// code passes around.
enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2, Rigid = 3, Soft = 4 };
enum class HapticNotification { Success = 0, Warning = 1, Failure = 2 };

// The device vibrator and haptic pulses. Fire and forget: nothing here waits or fails.
class Haptics {
 public:
  virtual ~Haptics() = default;

  virtual void Vibrate(int milliseconds) = 0;
  virtual void Impact(HapticImpact strength) = 0;
  virtual void Notify(HapticNotification kind) = 0;

  // Until a driver sets the device's, a recorder serves (headless, tests).
  static Haptics& Current();
  // nullptr: back to the built-in recorder. The caller keeps `haptics` alive while it is set.
  static void SetCurrent(Haptics* haptics);
  static RecordingHaptics& DefaultRecorder();
};

}  // namespace kindling
