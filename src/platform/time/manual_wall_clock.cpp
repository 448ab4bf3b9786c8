/*
 * Keeps one UTC instant and a separate offset in minutes, so moving the time and changing the zone
 * it is read in stay independent.
 */
#include "platform/time/manual_wall_clock.hpp"

#include <algorithm>

namespace kindling {

ManualWallClock::ManualWallClock() : _utc(*DateTime::FromParts({2024, 1, 1}, DateTimeKind::Utc)) {}

void ManualWallClock::Set(const DateTime& now) {
  if (now.Kind() == DateTimeKind::Local) _offsetMinutes = now.OffsetMinutes();
  _utc = now.ToUtc();
}

void ManualWallClock::SetOffsetMinutes(int offsetMinutes) {
  _offsetMinutes = std::clamp(offsetMinutes, -DateTime::kMaxOffsetMinutes, DateTime::kMaxOffsetMinutes);
}

}  // namespace kindling
