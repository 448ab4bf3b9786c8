// Money's stored form, apart from its arithmetic: the JSON library is large, and this file is
// built for size on the web while the arithmetic is built for speed.
#include "core/money.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/log.hpp"

namespace kindling {
namespace {
constexpr std::int32_t kLastPrefix = std::numeric_limits<std::int32_t>::max();
}  // namespace

std::string Money::ToJson() const {
  std::array<char, kMaxJsonLength> text;
  return std::string(JsonChars(text));
}

std::string_view Money::JsonChars(std::span<char, kMaxJsonLength> out) const {
  // Written by hand to keep "value" before "moneyPrefix" without a second JSON type; the
  // mantissa by the JSON library's own number writer, so the text is what its dump() gives.
  constexpr std::string_view kValue = R"({"value":)";
  char* end = std::copy(kValue.begin(), kValue.end(), out.data());
  if (std::isfinite(value)) {
    end = nlohmann::detail::to_chars(end, out.data() + out.size(), value);
  } else {
    end = std::copy_n("null", 4, end);
  }
  constexpr std::string_view kPrefix = R"(,"moneyPrefix":)";
  end = std::copy(kPrefix.begin(), kPrefix.end(), end);
  end = std::to_chars(end, out.data() + out.size() - 1, static_cast<std::int32_t>(moneyPrefix)).ptr;
  *end++ = '}';
  return {out.data(), static_cast<std::size_t>(end - out.data())};
}

std::optional<Money> Money::FromJson(std::string_view text) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::invalid_argument("not an object");
    const auto value = j.find("value");
    const auto prefix = j.find("moneyPrefix");
    if (value == j.end() || !value->is_number()) throw std::invalid_argument("value is not a number");
    if (prefix == j.end() || !prefix->is_number_integer()) throw std::invalid_argument("moneyPrefix is not an integer");
    const bool inRange = prefix->is_number_unsigned()
                             ? prefix->get<std::uint64_t>() <= static_cast<std::uint64_t>(kLastPrefix)
                             : prefix->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                   prefix->get<std::int64_t>() <= kLastPrefix;
    if (!inRange) throw std::invalid_argument("moneyPrefix is out of range");
    return Unnormalised(value->get<double>(), static_cast<MoneyPrefix>(prefix->get<std::int64_t>()));
  } catch (const std::exception& e) {
    Log::Warning(std::string("Stored amount does not parse: ") + e.what());
    return std::nullopt;
  }
}

void to_json(nlohmann::json& j, const Money& m) {
  j = nlohmann::json{{"value", m.value}, {"moneyPrefix", static_cast<std::int32_t>(m.moneyPrefix)}};
}

}  // namespace kindling
