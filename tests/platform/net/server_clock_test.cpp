/*
 * Checks that HTTP dates are read and written in one exact form, and that ServerClock turns such a
 * date and the device's time into an offset in seconds.
 */
#include "platform/net/server_clock.hpp"

#include <gtest/gtest.h>

#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

TEST(ServerClockTest, ReadsOnlyWholeHttpDates) {
  const DateTime when = *ParseRoundTrip("1994-11-06T08:49:37.0000000Z");
  EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), when);
  EXPECT_EQ(FormatHttpDate(when), "Sun, 06 Nov 1994 08:49:37 GMT");
  // 23:00 at -02:00 is 01:00 UTC the next day, which after 29 February is 1 March; the half second
  // is dropped.
  EXPECT_EQ(FormatHttpDate(*ParseRoundTrip("2024-02-29T23:00:00.5000000-02:00")), "Fri, 01 Mar 2024 01:00:00 GMT");
  for (const char* text : {"Mon, 06 Nov 1994 08:49:37 GMT",  // not that day of the week
                           "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 31 Nov 1994 08:49:37 GMT",
                           "Sun, 06 Nov 1994 24:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC", "", "Sun, 06 Nov 1994 08:49:37 GMTX"}) {
    EXPECT_FALSE(ParseHttpDate(text).has_value()) << text;
  }
}

TEST(ServerClockTest, TheOffsetIsTheServersLeadOverTheDevicesAndASmallOneIsNone) {
  const DateTime device = *ParseRoundTrip("2026-05-01T12:00:00.0000000Z");
  // A Date has whole seconds only, so half a second is added to the difference: a day ahead gives
  // 86400.5 and a day behind -86399.5. One second ahead counts as no offset, and an unreadable
  // date leaves the offset unset.
  const struct {
    const char* date;
    std::optional<double> offset;
  } cases[] = {
      {"Sat, 02 May 2026 12:00:00 GMT", 86400.5},  // the device a day behind
      {"Thu, 30 Apr 2026 12:00:00 GMT", -86399.5},
      {"Fri, 01 May 2026 12:00:01 GMT", 0.0},
      {"tomorrow", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    ServerClock clock;
    clock.Observe(c.date, device);
    EXPECT_EQ(clock.OffsetSeconds(), c.offset);
  }
}

}  // namespace
}  // namespace kindling
