/*
 * Converts a DateTime to fixed-width text and back. Formatting prints the reading's fields into
 * the caller's buffer and adds a suffix chosen by its kind; the string-returning form copies out
 * of that same path. Parsing lets the length decide which suffix to expect, checks separators at
 * fixed positions and leaves field ranges to DateTime::FromParts.
 */
#include "platform/time/round_trip_text.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace kindling {
namespace {

// Reads `count` ASCII digits at `at`; -1 when any of them is not one.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  // Nothing here checks the index against the text's size, so a caller must know that at + count
  // fits.
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string FormatRoundTrip(const DateTime& value) {
  std::array<char, kRoundTripLength> buffer;
  return std::string(RoundTripChars(value, buffer));
}

std::string_view RoundTripChars(const DateTime& value, std::span<char, kRoundTripLength> out) {
  DateTime::Parts p = value.ToParts();
  char* buffer = out.data();
  int length = std::snprintf(buffer, out.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%07d", p.year, p.month, p.day,
                             p.hour, p.minute, p.second, p.fraction);
  if (value.Kind() == DateTimeKind::Utc) {
    // This overwrites the terminating zero snprintf left, so the result is bounded by its length
    // and is not a C string.
    buffer[length++] = 'Z';
  } else if (value.Kind() == DateTimeKind::Local) {
    int offset = value.OffsetMinutes();
    // The sign is printed apart from the magnitude: -90 gives '-', 90 / 60 = 1 and 90 % 60 = 30,
    // so "-01:30".
    length += std::snprintf(buffer + length, out.size() - static_cast<std::size_t>(length), "%c%02d:%02d",
                            offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
  }
  return {buffer, static_cast<std::size_t>(length)};
}

std::optional<DateTime> ParseRoundTrip(std::string_view text) {
  // 2024-05-01T14:03:07.1234567 is 27 characters; then nothing, "Z" or "+02:00".
  constexpr std::size_t kReading = 27;
  // This must come first, since every fixed index below relies on at least 27 characters.
  if (text.size() != kReading && text.size() != kReading + 1 && text.size() != kReading + 6) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != '.') {
    return std::nullopt;
  }
  DateTime::Parts parts{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),  Digits(text, 11, 2),
                        Digits(text, 14, 2), Digits(text, 17, 2), Digits(text, 20, 7)};
  // FromParts rejects the -1 of a bad digit along with every out-of-range field.
  if (text.size() == kReading) return DateTime::FromParts(parts, DateTimeKind::Unspecified);
  if (text.size() == kReading + 1) {
    if (text[kReading] != 'Z') return std::nullopt;
    return DateTime::FromParts(parts, DateTimeKind::Utc);
  }
  char sign = text[kReading];
  int hours = Digits(text, kReading + 1, 2);
  int minutes = Digits(text, kReading + 4, 2);
  if ((sign != '+' && sign != '-') || text[kReading + 3] != ':' || hours < 0 || minutes < 0 || minutes > 59) {
    return std::nullopt;
  }
  // The sign covers hours and minutes together: "-01:30" makes 90 here and is passed on as -90.
  int offset = hours * 60 + minutes;
  return DateTime::FromParts(parts, DateTimeKind::Local, sign == '-' ? -offset : offset);
}

}  // namespace kindling
