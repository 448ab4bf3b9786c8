/*
 * Converts between calendar fields and a single tick count, and moves readings between offsets.
 * Dates pass through a day number counted from 1970, which kDaysTo1970 shifts to the year 1 origin
 * of the ticks. The factories that return an optional refuse bad input, while the arithmetic and
 * conversions hold their result at the ends of the range, so a stored tick count stays within 0 to
 * kMaxTicks.
 */
#include "platform/time/date_time.hpp"

#include <algorithm>
#include <cmath>

namespace kindling {
namespace {

constexpr std::int64_t kDaysTo1970 = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar method).
std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March here, which puts the leap day last; January and February belong
  // to the year before.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // The 153/5 formula gives the days before a month counted from March = 0: April is (153 + 2) / 5
  // = 31. For 1970-01-01 the year is 1969, the era 4, the day of year 306 and the day of era
  // 135080, and the return below comes to 0.
  const unsigned dayOfYear = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 +
                             static_cast<unsigned>(day) - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365, so the last day of a leap year stays in its
  // year: day 1460 gives 1459 / 365 = 3, not 4. It then becomes day 365 of that year, 29 February.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // Uses the month just set: January and February go back to the next calendar year.
  year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Needs a month from 1 to 12, or the table is read out of bounds.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::int64_t Clamp(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::kMaxTicks); }

}  // namespace

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind, int offsetMinutes) {
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  if (offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes) return std::nullopt;
  if (kind != DateTimeKind::Local && offsetMinutes != 0) return std::nullopt;
  return DateTime(ticks, kind, offsetMinutes);
}

std::optional<DateTime> DateTime::FromParts(const Parts& parts, DateTimeKind kind, int offsetMinutes) {
  // The month is tested before DaysInMonth uses it as an index, so keep this order. A leap second,
  // written as 60, is refused.
  if (parts.year < 1 || parts.year > 9999 || parts.month < 1 || parts.month > 12 || parts.day < 1 ||
      parts.day > DaysInMonth(parts.year, parts.month) || parts.hour < 0 || parts.hour > 23 || parts.minute < 0 ||
      parts.minute > 59 || parts.second < 0 || parts.second > 59 || parts.fraction < 0 ||
      parts.fraction >= kTicksPerSecond) {
    return std::nullopt;
  }
  std::int64_t days = DaysFromCivil(parts.year, parts.month, parts.day) + kDaysTo1970;
  std::int64_t seconds = (parts.hour * 60 + parts.minute) * 60 + parts.second;
  return FromTicks(days * kTicksPerDay + seconds * kTicksPerSecond + parts.fraction, kind, offsetMinutes);
}

DateTime DateTime::FromUnixTime(std::int64_t seconds, std::int64_t nanoseconds) {
  // Beyond the range of readings the clock is broken anyway; hold it at the ends.
  constexpr std::int64_t kMaxSeconds = kMaxTicks / kTicksPerSecond;
  // Clamped before the multiplication below, which could otherwise overflow. The nanoseconds can
  // still push the sum past an end, hence the second clamp; they are cut to whole ticks, so 150 ns
  // counts as 1.
  seconds = std::clamp<std::int64_t>(seconds, -kUnixEpochTicks / kTicksPerSecond, kMaxSeconds);
  return DateTime(Clamp(kUnixEpochTicks + seconds * kTicksPerSecond + nanoseconds / 100), DateTimeKind::Utc, 0);
}

DateTime::Parts DateTime::ToParts() const {
  Parts parts;
  // Ticks are never negative, so plain division and remainder split the day from the time within
  // it.
  CivilFromDays(_ticks / kTicksPerDay - kDaysTo1970, parts.year, parts.month, parts.day);
  std::int64_t inDay = _ticks % kTicksPerDay;
  parts.fraction = static_cast<int>(inDay % kTicksPerSecond);
  std::int64_t seconds = inDay / kTicksPerSecond;
  parts.second = static_cast<int>(seconds % 60);
  parts.minute = static_cast<int>(seconds / 60 % 60);
  parts.hour = static_cast<int>(seconds / 3600);
  return parts;
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  double delta = seconds * static_cast<double>(kTicksPerSecond);
  // Checked in doubles first so a huge or infinite span cannot overflow the tick count.
  if (delta >= static_cast<double>(kMaxTicks)) return DateTime(kMaxTicks, _kind, _offsetMinutes);
  if (delta <= -static_cast<double>(kMaxTicks)) return DateTime(0, _kind, _offsetMinutes);
  // Both terms are now within kMaxTicks in size, so their sum fits in 64 bits before the clamp.
  // Rounding is to the nearest tick.
  return DateTime(Clamp(_ticks + std::llround(delta)), _kind, _offsetMinutes);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
  return static_cast<double>(UtcTicks() - earlier.UtcTicks()) / static_cast<double>(kTicksPerSecond);
}

DateTime DateTime::ToOffset(int offsetMinutes) const {
  offsetMinutes = std::clamp(offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes);
  // 12:00 UTC at offset 120 is stored as 14:00, and UtcTicks() subtracts the two hours again.
  // Where the clamp takes effect, the instant is no longer the same.
  return DateTime(Clamp(UtcTicks() + offsetMinutes * kTicksPerMinute), DateTimeKind::Local, offsetMinutes);
}

// The clamp matters near the ends: midnight on 0001-01-01 at offset 120 lies two hours before tick
// 0 and is held there.
DateTime DateTime::ToUtc() const { return DateTime(Clamp(UtcTicks()), DateTimeKind::Utc, 0); }

}  // namespace kindling
