#include "platform/time/system_wall_clock.hpp"

#include <time.h>

namespace kindling {
namespace {

timespec ReadClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

}  // namespace

DateTime SystemWallClock::UtcNow() const {
  timespec now = ReadClock();
  return DateTime::FromUnixTime(now.tv_sec, now.tv_nsec);
}

DateTime SystemWallClock::Now() const {
  timespec now = ReadClock();
  tm local{};
  // With no zone to be had the reading is still right, only at offset 0.
  long offsetSeconds = localtime_r(&now.tv_sec, &local) ? local.tm_gmtoff : 0;
  return DateTime::FromUnixTime(now.tv_sec, now.tv_nsec).ToOffset(static_cast<int>(offsetSeconds / 60));
}

}  // namespace kindling
