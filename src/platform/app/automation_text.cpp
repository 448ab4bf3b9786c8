#include "platform/app/automation_text.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace kindling::automation {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when there is none.
std::size_t ValidSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t point = 0;
  std::uint32_t least = 0;
  if ((lead & 0xe0) == 0xc0) { length = 2; point = lead & 0x1f; least = 0x80; }
  else if ((lead & 0xf0) == 0xe0) { length = 3; point = lead & 0x0f; least = 0x800; }
  else if ((lead & 0xf8) == 0xf0) { length = 4; point = lead & 0x07; least = 0x10000; }
  else return 0;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3f);
  }
  // Overlong forms, surrogates and points past the last are not UTF-8 either.
  if (point < least || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff) return 0;
  return length;
}

nlohmann::json Escaped(const nlohmann::json& value) {
  if (value.is_string()) return EscapeInvalidUtf8(value.get_ref<const std::string&>());
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(Escaped(item));
    return out;
  }
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, item] : value.items()) out[EscapeInvalidUtf8(key)] = Escaped(item);
    return out;
  }
  return value;
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::optional<double> ReadNumber(std::string_view text, double lo, double hi) {
  // strtod alone would also take hex, "inf", "nan" and leading blanks.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < lo || value > hi) return std::nullopt;
  return value;
}

std::string EscapeInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    if (const std::size_t length = ValidSequence(text)) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    static const char kHex[] = "0123456789abcdef";
    const auto bad = static_cast<unsigned char>(text[0]);
    out += "\\x";
    out += kHex[bad >> 4];
    out += kHex[bad & 15];
    text.remove_prefix(1);
  }
  return out;
}

std::string Dump(const nlohmann::json& answer) {
  try {
    return answer.dump();
  } catch (const nlohmann::json::type_error&) {
    return Escaped(answer).dump();
  }
}

}  // namespace kindling::automation
