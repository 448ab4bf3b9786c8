/*
 * Reads the blanks and numbers in command words and turns answers into JSON text. Dump tries the
 * answer as it is and builds an escaped copy only when nlohmann throws over a string that is not
 * UTF-8.
 */
#include "platform/app/automation_text.hpp"

#include "platform/text/utf8.hpp"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace kindling::automation {
namespace {

nlohmann::json Escaped(const nlohmann::json& value) {
  if (value.is_string()) return utf8::EscapeInvalid(value.get_ref<const std::string&>());
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(Escaped(item));
    return out;
  }
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    // Keys need escaping as well: a bad byte in one makes dump throw just as a value does.
    for (const auto& [key, item] : value.items()) out[utf8::EscapeInvalid(key)] = Escaped(item);
    return out;
  }
  return value;
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::optional<double> ReadNumber(std::string_view text, double lo, double hi) {
  // strtod alone would also take hex, "inf", "nan" and leading blanks.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole word must be used up, so "1e" and "1-2" are refused; "1e999" overflows to infinity
  // and is refused too.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < lo || value > hi) return std::nullopt;
  return value;
}

std::string Dump(const nlohmann::json& answer) {
  try {
    return answer.dump();
  } catch (const nlohmann::json::type_error&) {
    return Escaped(answer).dump();
  }
}

}  // namespace kindling::automation
