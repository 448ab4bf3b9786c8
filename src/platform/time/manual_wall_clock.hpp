#pragma once
#include "platform/time/wall_clock.hpp"

namespace kindling {

// A wall clock that only moves when told: for tests and the headless driver.
class ManualWallClock final : public WallClock {
 public:
  // Starts at 2024-01-01T00:00:00 UTC, read at offset 0.
  ManualWallClock();
  explicit ManualWallClock(const DateTime& now) { Set(now); }

  // Sets the instant; a local reading also sets the offset Now() reads in, the others keep it.
  void Set(const DateTime& now);
  // Moves to another zone (a trip, summer time) without moving the instant.
  void SetOffsetMinutes(int offsetMinutes);
  void Advance(double seconds) { _utc = _utc.AddSeconds(seconds); }

  DateTime Now() const override { return _utc.ToOffset(_offsetMinutes); }
  DateTime UtcNow() const override { return _utc; }

 private:
  DateTime _utc;
  int _offsetMinutes = 0;
};

}  // namespace kindling
