#include "platform/services/analytics_record.hpp"

#include <nlohmann/json.hpp>

#include "platform/text/json_string.hpp"

namespace kindling {

std::string ToJsonLine(const AnalyticsRecordView& record) {
  std::string line;
  WriteJsonLine(record, line);
  return line;
}

void WriteJsonLine(const AnalyticsRecordView& record, std::string& out) {
  out.clear();
  bool wellFormed = true;
  // The keys in the library's order (sorted), as the lines have always been stored.
  for (auto [key, text] : {std::pair{"{\"name\":", record.name}, std::pair{",\"parameter\":", record.parameter},
                           std::pair{",\"time\":", record.time}, std::pair{",\"value\":", record.value}}) {
    out += key;
    wellFormed = wellFormed && AppendJsonString(text, out);
  }
  out += '}';
  if (wellFormed) return;
  // Bytes that are not UTF-8 become U+FFFD rather than failing the whole line; the library's
  // own writer decides where each replacement goes (rare, so its document may be built).
  const nlohmann::json line = {{"time", record.time}, {"name", record.name}, {"parameter", record.parameter},
                               {"value", record.value}};
  out = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AnalyticsRecord> ParseJsonLine(std::string_view line) {
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so fails the next test.
  const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  AnalyticsRecord record;
  for (auto [key, field] : {std::pair{"time", &record.time}, std::pair{"name", &record.name},
                            std::pair{"parameter", &record.parameter}, std::pair{"value", &record.value}}) {
    auto found = parsed.find(key);
    // Members beyond the four are ignored.
    if (found == parsed.end() || !found->is_string()) return std::nullopt;
    *field = found->get<std::string>();
  }
  if (record.name.empty()) return std::nullopt;
  return record;
}

}  // namespace kindling
