#pragma once
#include <string>

namespace kindling {

class SettingsStore;

// A wall-clock countdown that survives restarts. It stores the virtual start instant (the moment
// a countdown of the full length would have started to have its time left now), the full
// length, and the instant of the save, all from the forward clock (core/forward_clock.hpp).
// Read back, the time since the save counts as that clock counts it, so time spent closed
// passes, a clock set back neither gives time back nor burns it, and the time left never
// exceeds the full length.
class SavedCountdown {
 public:
  void SetKeys(std::string instantKey, std::string lengthKey);

  // Starts over with `fullSeconds` left.
  void StartFull(double fullSeconds);
  // Time left from the stored state. No stored instant: the full length. An unreadable instant
  // or length is logged and changes nothing. Returns whether a stored instant was used.
  bool Restore(const SettingsStore& store);
  void Save(SettingsStore& store) const;
  void DeleteKeys(SettingsStore& store) const;
  // Stores the full length at once (a new length set from outside).
  void SetFullLength(SettingsStore& store, double fullSeconds);

  void Tick(double seconds);
  void SetLeft(double seconds);
  double Left() const { return _left; }
  double Full() const { return _full; }
  bool HasRunOut() const { return _left <= 0.0; }
  // Whole seconds left, truncated.
  int RemainingSeconds() const { return static_cast<int>(_left); }
  const std::string& InstantKey() const { return _instantKey; }

 private:
  std::string _instantKey;
  std::string _lengthKey;
  std::string _savedAtKey;
  double _full = 0.0;
  double _left = 0.0;
};

// "05m 07s" below an hour and "1h 05m" from an hour on, written into `out` (at least 16 chars);
// returns the length. Allocation-free so labels can refresh every frame.
int FormatCountdown(double secondsLeft, char* out, int size);
// "04:59": minutes (0 to 59) and seconds of the time left.
int FormatClock(double secondsLeft, char* out, int size);

}  // namespace kindling
