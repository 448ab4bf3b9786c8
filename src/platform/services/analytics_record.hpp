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

// The same four texts as the sinks are handed them: views of what the sender holds, so sending
// an event copies nothing a sink does not keep.
struct AnalyticsRecordView {
  std::string_view time;
  std::string_view name;
  std::string_view parameter;
  std::string_view value;

  AnalyticsRecordView(std::string_view time, std::string_view name, std::string_view parameter, std::string_view value)
      : time(time), name(name), parameter(parameter), value(value) {}
  AnalyticsRecordView(const AnalyticsRecord& record)  // NOLINT(google-explicit-constructor): a record is a view too
      : AnalyticsRecordView(record.time, record.name, record.parameter, record.value) {}
};

// The record as one JSON line without its newline:
// {"name":"...","parameter":"...","time":"...","value":"..."}. The collector takes a batch of
// these, one a line, so any store that ingests JSON lines can take its place.
std::string ToJsonLine(const AnalyticsRecordView& record);
// The same line written over `out`, whose capacity is kept, so a reused buffer does not allocate.
void WriteJsonLine(const AnalyticsRecordView& record, std::string& out);
// Back from a line; empty for anything that is not such an object of four texts.
std::optional<AnalyticsRecord> ParseJsonLine(std::string_view line);

}  // namespace kindling
