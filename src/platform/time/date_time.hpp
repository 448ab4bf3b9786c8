#pragma once
#include <cstdint>
#include <optional>

namespace kindling {

// Whether a date-time is a local reading with its UTC offset, a UTC reading, or a reading of no
// stated zone; the round-trip text writes "+hh:mm", "Z" or nothing for them.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar reading in ticks of 100 ns since 0001-01-01T00:00:00, from year 1 to year 9999.
// A local reading carries the offset it was read in, so it names one instant; an unspecified
// one is taken as offset 0 wherever an instant is needed.
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;
  static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31T23:59:59.9999999
  static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;  // 1970-01-01
  static constexpr int kMaxOffsetMinutes = 14 * 60;

  struct Parts {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int fraction = 0;  // ticks within the second, 0 to 9,999,999
  };

  DateTime() = default;
  // Empty when the reading is out of range or the offset is over 14 hours; the offset of a
  // reading that is not local must be 0.
  static std::optional<DateTime> FromTicks(std::int64_t ticks, DateTimeKind kind, int offsetMinutes = 0);
  static std::optional<DateTime> FromParts(const Parts& parts, DateTimeKind kind, int offsetMinutes = 0);
  // A UTC reading from a system clock's seconds and nanoseconds since 1970, held to the range.
  static DateTime FromUnixTime(std::int64_t seconds, std::int64_t nanoseconds);

  std::int64_t Ticks() const { return _ticks; }
  DateTimeKind Kind() const { return _kind; }
  int OffsetMinutes() const { return _offsetMinutes; }
  Parts ToParts() const;
  // Ticks of the instant in UTC. May lie a few hours outside the range of readings.
  std::int64_t UtcTicks() const { return _ticks - _offsetMinutes * kTicksPerMinute; }

  // The reading moved by `seconds` (same kind and offset), held at the ends of the range;
  // a NaN moves nothing.
  DateTime AddSeconds(double seconds) const;
  // Seconds from `earlier` to this, between instants, so a change of offset (summer time, a
  // trip) between the two readings neither adds nor loses time.
  double SecondsSince(const DateTime& earlier) const;
  // The same instant as a local reading at `offsetMinutes`, or as UTC. Held at the ends of the range.
  DateTime ToOffset(int offsetMinutes) const;
  DateTime ToUtc() const;

  // Same reading, kind and offset: what a round trip through text must keep.
  bool operator==(const DateTime& other) const = default;

 private:
  DateTime(std::int64_t ticks, DateTimeKind kind, int offsetMinutes)
      : _ticks(ticks), _kind(kind), _offsetMinutes(offsetMinutes) {}

  std::int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
  int _offsetMinutes = 0;
};

}  // namespace kindling
