/*
 * Pins down the date and time types from three sides: the exact text form, arithmetic on instants,
 * and the two wall clocks. Most values enter as text through Parse and are compared as text again
 * through FormatRoundTrip, so a mistake in either direction shows. Equality of instants is checked
 * through UtcTicks or SecondsSince, which take the offset out of the reading. The system clock
 * test changes the TZ variable of the whole process for a moment and puts it back before it checks
 * anything.
 */
#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/time/date_time.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/time/system_wall_clock.hpp"

namespace kindling {
namespace {

// A failed expectation does not end the test, so an unreadable text falls back to a default
// DateTime instead of reading an empty optional.
DateTime Parse(const char* text) {
  std::optional<DateTime> value = ParseRoundTrip(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(DateTime());
}

// Kind and offset both have to survive the trip: +00:00 stays a local reading with offset 0, apart
// from Z and from no suffix. The sign covers hours and minutes together, so -03:30 is -(3 * 60 +
// 30) = -210. The closing Unix time check passes 123456789 nanoseconds and expects the fraction
// .1234567, with the last two digits cut off.
TEST(DateTimeText, RoundTripsAcrossOffsetsAndKinds) {
  struct Case {
    const char* text;
    DateTimeKind kind;
    int offsetMinutes;
  };
  const Case cases[] = {
      {"2024-05-01T14:03:07.1234567+02:00", DateTimeKind::Local, 120},
      {"2024-05-01T14:03:07.1234567-03:30", DateTimeKind::Local, -210},
      {"2024-02-29T23:59:59.9999999+05:45", DateTimeKind::Local, 345},
      {"2000-01-01T00:00:00.0000000+14:00", DateTimeKind::Local, 840},
      {"1999-12-31T12:00:00.0000001-12:00", DateTimeKind::Local, -720},
      {"2024-05-01T12:03:07.1234567+00:00", DateTimeKind::Local, 0},
      {"2024-05-01T12:03:07.1234567Z", DateTimeKind::Utc, 0},
      {"2024-05-01T12:03:07.1234567", DateTimeKind::Unspecified, 0},
      {"0001-01-01T00:00:00.0000000Z", DateTimeKind::Utc, 0},
      {"9999-12-31T23:59:59.9999999+01:00", DateTimeKind::Local, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DateTime value = Parse(c.text);
    EXPECT_EQ(value.Kind(), c.kind);
    EXPECT_EQ(value.OffsetMinutes(), c.offsetMinutes);
    EXPECT_EQ(FormatRoundTrip(value), c.text);
  }
  // The same instant written in three zones.
  const std::int64_t utc = Parse("2024-05-01T12:03:07.1234567Z").UtcTicks();
  // 14:03 minus two hours and 08:33 plus three and a half hours both give 12:03 UTC.
  EXPECT_EQ(Parse("2024-05-01T14:03:07.1234567+02:00").UtcTicks(), utc);
  EXPECT_EQ(Parse("2024-05-01T08:33:07.1234567-03:30").UtcTicks(), utc);
  // ...which is Unix time 1714564987.1234567.
  EXPECT_EQ(DateTime::FromUnixTime(1714564987, 123456789), Parse("2024-05-01T12:03:07.1234567Z"));
}

TEST(DateTimeText, RejectsAnythingButTheExactForm) {
  // Held as std::string because one entry ends in a NUL: 27 visible characters plus the NUL make
  // its length of 28. As a C string it would stop early and read as a valid time without a zone.
  const std::string bad[] = {
      "",
      "garbage",
      "2024-05-01T14:03:07.123456+02:00",    // six fraction digits
      "2024-05-01T14:03:07.12345678+02:00",  // eight
      "2024-05-01T14:03:07+02:00",
      "2024-05-01 14:03:07.1234567+02:00",
      "2024-05-01t14:03:07.1234567+02:00",
      " 2024-05-01T14:03:07.1234567+02:00",
      "2024-05-01T14:03:07.1234567+02:00 ",
      "2024-05-01T14:03:07.1234567z",
      "2024-05-01T14:03:07.1234567+0200",
      "2024-05-01T14:03:07.1234567+02:0a",
      "2024-05-01T14:03:07.1234567*02:00",
      "2024-05-01T14:03:07.1234567+14:01",
      "2024-05-01T14:03:07.1234567+15:00",
      "2024-05-01T14:03:07.1234567+02:60",
      "2023-02-29T00:00:00.0000000Z",  // not a leap year
      "1900-02-29T00:00:00.0000000Z",
      "2024-04-31T00:00:00.0000000Z",
      "2024-13-01T00:00:00.0000000Z",
      "2024-00-01T00:00:00.0000000Z",
      "2024-05-00T00:00:00.0000000Z",
      "0000-01-01T00:00:00.0000000Z",
      "2024-05-01T24:00:00.0000000Z",
      "2024-05-01T23:60:00.0000000Z",
      "2024-12-31T23:59:60.0000000Z",  // leap seconds are not kept
      "+024-05-01T14:03:07.1234567Z",
      "2024-05-01T14:03:07.-234567Z",
      std::string("2024-05-01T14:03:07.1234567\0", 28),
      "２０２４-05-01T14:03:07.1234567Z",
  };
  for (const std::string& text : bad) EXPECT_FALSE(ParseRoundTrip(text)) << text;
}

TEST(DateTime, DifferencesAreBetweenInstantsWhateverTheOffsets) {
  // Saved before the clocks went back, read one real hour later.
  DateTime departure = Parse("2024-10-27T02:30:00.0000000+02:00");
  DateTime now = Parse("2024-10-27T02:30:00.0000000+01:00");
  // 02:30+02:00 is 00:30 UTC and 02:30+01:00 is 01:30 UTC, so equal readings lie 3600 seconds
  // apart.
  EXPECT_EQ(now.SecondsSince(departure), 3600.0);
  EXPECT_EQ(departure.SecondsSince(now), -3600.0);
  EXPECT_EQ(Parse("2024-05-01T00:00:00.5000000Z").SecondsSince(Parse("2024-04-30T23:59:59.7500000Z")), 0.75);

  // 90061 seconds are one day, one hour, one minute and one second, which takes 02:30:00 on the
  // 27th to 03:31:01 on the 28th. The offset stays as it was.
  DateTime moved = departure.AddSeconds(90061.1234567);
  EXPECT_EQ(FormatRoundTrip(moved), "2024-10-28T03:31:01.1234567+02:00");
  EXPECT_EQ(moved.AddSeconds(-90061.1234567), departure);

  // The instant is 00:30 UTC, so five hours west the reading falls on the day before.
  DateTime elsewhere = departure.ToOffset(-300);
  EXPECT_EQ(FormatRoundTrip(elsewhere), "2024-10-26T19:30:00.0000000-05:00");
  EXPECT_EQ(elsewhere.SecondsSince(departure), 0.0);
  EXPECT_EQ(FormatRoundTrip(departure.ToUtc()), "2024-10-27T00:30:00.0000000Z");
}

TEST(DateTime, ArithmeticHoldsAtTheEndsOfTheRange) {
  DateTime last = Parse("9999-12-31T23:59:59.9999999Z");
  DateTime first = Parse("0001-01-01T00:00:00.0000000Z");
  // Results beyond either end stop at that end instead of wrapping. That includes 1e300 and
  // infinity, which no 64-bit tick count could hold, while NaN leaves the value unchanged.
  EXPECT_EQ(last.AddSeconds(1.0), last);
  EXPECT_EQ(first.AddSeconds(-1.0), first);
  EXPECT_EQ(first.AddSeconds(1e300), last);
  EXPECT_EQ(last.AddSeconds(-INFINITY), first);
  EXPECT_EQ(first.AddSeconds(NAN), first);
  // One hour west of the first instant would be in year 0, so the reading stays at the limit and
  // still takes the new offset.
  EXPECT_EQ(FormatRoundTrip(first.ToOffset(-60)), "0001-01-01T00:00:00.0000000-01:00");
  EXPECT_EQ(FormatRoundTrip(last.ToOffset(60)), "9999-12-31T23:59:59.9999999+01:00");
  EXPECT_GT(last.SecondsSince(first), 3.15e11);
  EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1, DateTimeKind::Utc));
  EXPECT_FALSE(DateTime::FromTicks(0, DateTimeKind::Utc, 60));  // only a local reading has an offset
}

TEST(WallClock, SystemClockReadsTheMachinesZone) {
  const char* saved = getenv("TZ");
  // Copied at once, because setenv may invalidate the text getenv pointed to. Later the pointer
  // serves just to tell whether TZ was set.
  std::string previous = saved ? saved : "";
  // A POSIX zone needs no zone database: five hours forty-five east of UTC.
  setenv("TZ", "<+0545>-5:45", 1);
  tzset();
  SystemWallClock clock;
  DateTime local = clock.Now();
  DateTime utc = clock.UtcNow();
  // An unset TZ and an empty one can mean different zones, so a variable that was absent is
  // removed again rather than set to nothing.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.OffsetMinutes(), 345);
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  // The two readings are taken one after the other, so they may differ slightly. A zone error
  // would be far larger: 345 minutes are 20700 seconds.
  EXPECT_LT(std::fabs(utc.SecondsSince(local)), 5.0);
  EXPECT_EQ(ParseRoundTrip(FormatRoundTrip(local)), local);
}

TEST(WallClock, ManualClockMovesOnlyWhenTold) {
  ManualWallClock clock(Parse("2024-05-01T14:03:07.1234567+02:00"));
  EXPECT_EQ(FormatRoundTrip(clock.Now()), "2024-05-01T14:03:07.1234567+02:00");
  EXPECT_EQ(FormatRoundTrip(clock.UtcNow()), "2024-05-01T12:03:07.1234567Z");
  clock.Advance(600.5);
  EXPECT_EQ(FormatRoundTrip(clock.Now()), "2024-05-01T14:13:07.6234567+02:00");
  // A change of zone moves the reading, not the instant.
  DateTime before = clock.Now();
  // Going from offset 120 to 60 turns 14:13 into 13:13, with a difference of zero seconds.
  clock.SetOffsetMinutes(60);
  EXPECT_EQ(FormatRoundTrip(clock.Now()), "2024-05-01T13:13:07.6234567+01:00");
  EXPECT_EQ(clock.Now().SecondsSince(before), 0.0);
  // A UTC reading keeps the zone the clock reads in.
  clock.Set(Parse("2024-06-01T00:00:00.0000000Z"));
  // Midnight UTC reads as 01:00, since the offset of 60 set earlier still holds.
  EXPECT_EQ(FormatRoundTrip(clock.Now()), "2024-06-01T01:00:00.0000000+01:00");
}

}  // namespace
}  // namespace kindling
