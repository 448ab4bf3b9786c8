#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kindling {

// One analytics event as every sink takes it: when (round-trip date-time text), its name, and
// its one parameter's name and value (both empty for an event without one).
struct AnalyticsRecord {
  std::string time;
  std::string name;
  std::string parameter;
  std::string value;

  bool operator==(const AnalyticsRecord&) const = default;
};

// The record as one JSON line without its newline:
// {"time":"...","name":"...","parameter":"...","value":"..."}. The collector takes a batch of
// these, one a line, so any store that ingests JSON lines can take its place.
std::string ToJsonLine(const AnalyticsRecord& record);
// Back from a line; empty for anything that is not such an object of four texts.
std::optional<AnalyticsRecord> ParseJsonLine(std::string_view line);

}  // namespace kindling
