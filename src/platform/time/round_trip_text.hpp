#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/time/date_time.hpp"

namespace kindling {

// The stored form of a date-time: "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "+hh:mm" or "-hh:mm"
// for a local reading, "Z" for UTC and nothing for an unspecified one, e.g.
// 2024-05-01T14:03:07.1234567+02:00. Parsing takes exactly that form back and nothing else,
// so every stored text reads back to the same reading, kind and offset.
std::string FormatRoundTrip(const DateTime& value);
// The same text written into `out`, without allocating.
constexpr std::size_t kRoundTripLength = 40;
std::string_view RoundTripChars(const DateTime& value, std::span<char, kRoundTripLength> out);
std::optional<DateTime> ParseRoundTrip(std::string_view text);

}  // namespace kindling
