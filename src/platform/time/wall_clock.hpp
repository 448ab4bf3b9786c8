#pragma once
#include "platform/time/date_time.hpp"

namespace kindling {

// The calendar clock ("now"), apart from the game clock so tests and the headless driver can
// set it and move it.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // A local reading with the offset in force now.
  virtual DateTime Now() const = 0;
  virtual DateTime UtcNow() const = 0;
};

}  // namespace kindling
