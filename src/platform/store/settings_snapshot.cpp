/*
 * Converts the whole store to one JSON text and back. Each value is wrapped in an object whose
 * single member names its type, so an int 2 and a float 2.0 come back as what they were. Decode
 * refuses a text of the wrong shape or format outright, but passes over single values it cannot
 * read.
 */
#include "platform/store/settings_snapshot.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"

namespace kindling {
namespace {

// Decode refuses a text with any other number, so changing this makes existing snapshots
// unreadable.
constexpr int kFormat = 1;

nlohmann::json EncodeValue(const StoredValue& value) {
  if (const int* i = std::get_if<int>(&value)) return {{"int", *i}};
  if (const float* f = std::get_if<float>(&value)) {
    // A double holds every finite float exactly, so the value survives the round trip.
    if (std::isfinite(*f)) return {{"float", static_cast<double>(*f)}};
    std::uint32_t bits;
    // Copying the bytes keeps the exact value: positive infinity becomes 2139095040, and a NaN
    // keeps its payload.
    std::memcpy(&bits, f, sizeof bits);
    return {{"floatBits", bits}};
  }
  return {{"text", std::get<std::string>(value)}};
}

std::optional<StoredValue> DecodeValue(const nlohmann::json& json) {
  if (!json.is_object() || json.size() != 1) return std::nullopt;
  auto member = json.begin();
  const std::string& name = member.key();
  const nlohmann::json& value = member.value();
  if (name == "int" && value.is_number_integer()) {
    std::int64_t i = value.get<std::int64_t>();
    // The signed read wraps for huge unsigned numbers: 18446744073709551615 comes out as -1 and
    // would pass the range check below, so it is refused here.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT_MAX) return std::nullopt;
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return StoredValue(static_cast<int>(i));
  }
  if (name == "float" && value.is_number()) {
    double d = value.get<double>();
    // Checked before the cast, because a double such as 1e39 does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
    return StoredValue(static_cast<float>(d));
  }
  if (name == "floatBits" && value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX) {
    auto bits = static_cast<std::uint32_t>(value.get<std::uint64_t>());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return StoredValue(f);
  }
  if (name == "text" && value.is_string()) return StoredValue(value.get<std::string>());
  return std::nullopt;
}

}  // namespace

std::string SettingsSnapshot::Encode(const std::vector<std::pair<std::string, StoredValue>>& entries) {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : entries) values[key] = EncodeValue(value);
  nlohmann::json snapshot = {{"format", kFormat}, {"values", std::move(values)}};
  try {
    return snapshot.dump();
  } catch (const nlohmann::json::exception& error) {
    // JSON holds only UTF-8; a text that is not gets its bad bytes replaced rather than the
    // whole save lost.
    Log::Warning(std::string("Settings snapshot: replaced bytes that are not UTF-8: ") + error.what());
    return snapshot.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

std::optional<SettingsSnapshot::Decoded> SettingsSnapshot::Decode(std::string_view text) {
  nlohmann::json snapshot = nlohmann::json::parse(text, nullptr, false);
  // A failed parse gives a discarded value, which is no object either, so this test covers both
  // cases.
  if (!snapshot.is_object()) return std::nullopt;
  auto format = snapshot.find("format");
  auto values = snapshot.find("values");
  if (format == snapshot.end() || *format != kFormat || values == snapshot.end() || !values->is_object()) {
    return std::nullopt;
  }
  Decoded decoded;
  for (const auto& [key, json] : values->items()) {
    if (std::optional<StoredValue> value = DecodeValue(json)) {
      decoded.entries.emplace_back(key, std::move(*value));
    } else {
      ++decoded.skipped;
    }
  }
  return decoded;
}

}  // namespace kindling
