#pragma once
#include "platform/time/wall_clock.hpp"

namespace kindling {

// The machine's clock and time zone, asked afresh every call so a change of summer time or
// zone while the game runs shows in the next reading.
class SystemWallClock final : public WallClock {
 public:
  DateTime Now() const override;
  DateTime UtcNow() const override;
};

}  // namespace kindling
