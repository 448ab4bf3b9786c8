/*
 * Reads and writes HTTP dates and works out from them how far the device's clock is from the
 * server's. ServerClock::Observe parses a date with ParseHttpDate; a valid one replaces the
 * offset, anything else leaves it alone. Parsing and formatting share the name tables below, whose
 * order gives the weekday and month numbers.
 */
#include "platform/net/server_clock.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kindling {
namespace {

constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The whole text must be the number: from_chars skips no leading space, and leftover characters
// fail the end check.
bool Number(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// 0 for Monday: 0001-01-01 was one.
int Weekday(const DateTime& utc) { return static_cast<int>(utc.Ticks() / DateTime::kTicksPerDay % 7); }

}  // namespace

std::optional<DateTime> ParseHttpDate(std::string_view text) {
  // "Sun, 06 Nov 1994 08:49:37 GMT": every field at its place.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
    return std::nullopt;
  }
  DateTime::Parts parts;
  const auto month = std::find(kMonths.begin(), kMonths.end(), text.substr(8, 3));
  if (month == kMonths.end() || !Number(text.substr(5, 2), parts.day) || !Number(text.substr(12, 4), parts.year) ||
      !Number(text.substr(17, 2), parts.hour) || !Number(text.substr(20, 2), parts.minute) ||
      !Number(text.substr(23, 2), parts.second)) {
    return std::nullopt;
  }
  parts.month = static_cast<int>(month - kMonths.begin()) + 1;
  const std::optional<DateTime> date = DateTime::FromParts(parts, DateTimeKind::Utc);
  // The weekday must fit the date: 6 November 1994 was a Sunday, so "Mon, 06 Nov 1994" is refused.
  if (!date || kDays[Weekday(*date)] != text.substr(0, 3)) return std::nullopt;
  return date;
}

std::string FormatHttpDate(const DateTime& utc) {
  const DateTime at = utc.ToUtc();
  const DateTime::Parts p = at.ToParts();
  char text[32];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[Weekday(at)].data(), p.day,
                kMonths[p.month - 1].data(), p.year, p.hour, p.minute, p.second);
  return text;
}

void ServerClock::Observe(std::string_view date, const DateTime& deviceUtc) {
  const std::optional<DateTime> server = ParseHttpDate(date);
  if (!server) return;
  // The Date is the whole second the answer was made in: take its middle.
  const double offset = server->SecondsSince(deviceUtc) + 0.5;
  // A server at 10:00:05 against a device at 10:00:04 gives 1.5, stored as 0; against 10:00:00 it
  // gives 5.5. Zero still differs from empty: the server has been heard.
  _offset = std::abs(offset) < kAgreeingSeconds ? 0.0 : offset;
}

}  // namespace kindling
