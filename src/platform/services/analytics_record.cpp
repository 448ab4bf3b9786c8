#include "platform/services/analytics_record.hpp"

#include <nlohmann/json.hpp>

namespace kindling {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto tail = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!tail(1) || !tail(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!tail(1) || !tail(2) || !tail(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

// Appends `text` as a JSON string the way the JSON library dumps well-formed UTF-8 (no
// escapes beyond the required ones, lower-case hex in \u00xx); false, leaving `out` partly written,
// when the text is not well-formed.
bool AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) return false;
      out.append(text, i, length);
      i += length;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
          out.append(escaped, sizeof escaped);
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  return true;
}

}  // namespace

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
  const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  AnalyticsRecord record;
  for (auto [key, field] : {std::pair{"time", &record.time}, std::pair{"name", &record.name},
                            std::pair{"parameter", &record.parameter}, std::pair{"value", &record.value}}) {
    auto found = parsed.find(key);
    if (found == parsed.end() || !found->is_string()) return std::nullopt;
    *field = found->get<std::string>();
  }
  if (record.name.empty()) return std::nullopt;
  return record;
}

}  // namespace kindling
