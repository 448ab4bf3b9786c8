// A stored date-time: any text reads or is refused, and what reads writes back as a text that
// reads to the same reading, kind and offset ("-00:00" comes back as "+00:00").
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "platform/time/round_trip_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<kindling::DateTime> when = kindling::ParseRoundTrip(text);
  if (!when) return 0;
  FUZZ_CHECK(kindling::ParseRoundTrip(kindling::FormatRoundTrip(*when)) == when);
  return 0;
}
