#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/haptics.hpp"
#include "platform/audio/recent_log.hpp"

namespace kindling {

// Feels nothing; writes down each pulse with the app's real time.
class RecordingHaptics : public Haptics {
 public:
  enum class Kind { Vibration, Impact, Notification };
  struct Pulse {
    Kind kind = Kind::Vibration;
    int value = 0;  // milliseconds, or the impact's or notification's number
    double realTime = 0;
    bool operator==(const Pulse&) const = default;
  };
  static constexpr std::size_t kKept = 256;

  // The last kKept pulses, oldest first, and how many there were in all.
  std::vector<Pulse> Recent() const { return _pulses.Items(); }
  std::uint64_t Count() const { return _pulses.Total(); }
  void Clear() { _pulses.Clear(); }

 protected:
  void DeviceVibrate(int milliseconds) override { Record(Kind::Vibration, milliseconds); }
  void DeviceImpact(HapticImpact strength) override { Record(Kind::Impact, static_cast<int>(strength)); }
  void DeviceNotify(HapticNotification kind) override { Record(Kind::Notification, static_cast<int>(kind)); }

 private:
  void Record(Kind kind, int value);
  RecentLog<Pulse, kKept> _pulses;
};

}  // namespace kindling
