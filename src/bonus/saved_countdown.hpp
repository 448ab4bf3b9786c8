#pragma once
#include <string>

namespace kindling {

class DateTime;
class SettingsStore;

// A wall-clock countdown that survives restarts. It stores the virtual start instant (the moment
// a countdown of the full length would have started to have its time left now), the full
// length, and the wall clock at the save. Read back, the time since the save counts, so time
// spent closed passes; a clock set back before the save counts as no time at all, and the time
// left never exceeds the full length, so moving the clock gives nothing.
class SavedCountdown {
 public:
  void SetKeys(std::string instantKey, std::string lengthKey);

  // Starts over with `fullSeconds` left.
  void StartFull(double fullSeconds);
  // Time left from the stored state. No stored instant: the full length. An unreadable instant
  // or length is logged and changes nothing. Returns whether a stored instant was used.
  bool Restore(const SettingsStore& store, const DateTime& now);
  void Save(SettingsStore& store, const DateTime& now) const;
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
