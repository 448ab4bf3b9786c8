#pragma once
#include <cstdint>

namespace kindling {

class RecordingHaptics;

// Strengths and kinds of the device's short haptic pulses; the numbers are the ones game
// code passes around.
enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2, Rigid = 3, Soft = 4 };
enum class HapticNotification { Success = 0, Warning = 1, Failure = 2 };

// The device vibrator and haptic pulses. Fire and forget: nothing here waits or fails. Every
// pulse asked for is counted, so a script can tell vibrations happen on a device it cannot feel.
class Haptics {
 public:
  virtual ~Haptics() = default;

  void Vibrate(int milliseconds) {
    ++_pulses;
    DeviceVibrate(milliseconds);
  }
  void Impact(HapticImpact strength) {
    ++_pulses;
    DeviceImpact(strength);
  }
  void Notify(HapticNotification kind) {
    ++_pulses;
    DeviceNotify(kind);
  }
  std::uint64_t Pulses() const { return _pulses; }

  // Until a driver sets the device's, a recorder serves (headless, tests).
  static Haptics& Current();
  // nullptr: back to the built-in recorder. The caller keeps `haptics` alive while it is set.
  static void SetCurrent(Haptics* haptics);
  static RecordingHaptics& DefaultRecorder();

 protected:
  virtual void DeviceVibrate(int milliseconds) = 0;
  virtual void DeviceImpact(HapticImpact strength) = 0;
  virtual void DeviceNotify(HapticNotification kind) = 0;

 private:
  std::uint64_t _pulses = 0;
};

}  // namespace kindling
