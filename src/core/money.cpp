#include "core/money.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/money_notation.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

constexpr std::int32_t kLastPrefix = std::numeric_limits<std::int32_t>::max();

// The order (-1, 0, 1) of a.Purge() and b.Purge(), decided from the stored pairs where the
// step loop cannot come out otherwise: in the range below, each loop is at most 100 roundings
// of a product that neither overflows nor underflows, so its result is within 1.2e-14 of the
// exact one and two amounts further apart than 1e-12 keep their order. Nothing where closer.
std::optional<int> OrderWithoutLoop(Money a, Money b) {
  constexpr std::int32_t kMostSteps = 100;
  constexpr double kPowers[] = {1.0, 1e3, 1e6, 1e9, 1e12};
  auto inRange = [](Money m) {
    const double size = std::fabs(m.value);
    return (size == 0 || (size >= 1e-6 && size <= 1e6)) && static_cast<std::int32_t>(m.moneyPrefix) <= kMostSteps;
  };
  if (!inRange(a) || !inRange(b)) return std::nullopt;
  const int signA = (a.value > 0) - (a.value < 0);
  const int signB = (b.value > 0) - (b.value < 0);
  // The loop keeps zero at zero and every other value on its side of it.
  if (signA != signB || signA == 0) return signA < signB ? -1 : (signA > signB ? 1 : 0);
  // Negative steps run no loop: the same as step 0.
  const std::int32_t stepA = std::max<std::int32_t>(static_cast<std::int32_t>(a.moneyPrefix), 0);
  const std::int32_t stepB = std::max<std::int32_t>(static_cast<std::int32_t>(b.moneyPrefix), 0);
  const std::int32_t apart = stepA - stepB;
  int bySize = 0;  // the order of the sizes
  if (apart > 4) {
    bySize = 1;  // at least 1e-6 * 1e15 against at most 1e6
  } else if (apart < -4) {
    bySize = -1;
  } else {
    const double x = std::fabs(a.value) * kPowers[apart > 0 ? apart : 0];
    const double y = std::fabs(b.value) * kPowers[apart < 0 ? -apart : 0];
    if (std::fabs(x - y) > 1e-12 * std::max(x, y)) {
      bySize = x > y ? 1 : -1;
    } else if (apart == 0 && a.value == b.value) {
      bySize = 0;  // the same loop over the same value
    } else {
      return std::nullopt;
    }
  }
  return signA * bySize;
}

}  // namespace

bool Money::Greater(Money a, Money b) {
  const std::optional<int> order = OrderWithoutLoop(a, b);
  return order ? *order > 0 : a.Purge() > b.Purge();
}

bool Money::GreaterOrEqual(Money a, Money b) {
  const std::optional<int> order = OrderWithoutLoop(a, b);
  return order ? *order >= 0 : a.Purge() >= b.Purge();
}

Money::Money(double mantissa) : value(mantissa) { UpdateToConvention(*this); }

Money::Money(double mantissa, MoneyPrefix prefix) : value(mantissa), moneyPrefix(prefix) {
  UpdateToConvention(*this);
}

double Money::Purge() const {
  // Past 256 steps every finite non-zero mantissa has long overflowed to infinity (and zero,
  // infinity and not-a-number no longer change), so a huge stored step cannot spin.
  const std::int32_t steps = std::min<std::int32_t>(static_cast<std::int32_t>(moneyPrefix), 256);
  double full = value;
  for (std::int32_t i = 0; i < steps; ++i) full *= 1000;
  return full;
}

std::int32_t Money::ToInt() const {
  const double full = Purge();
  if (std::isnan(full)) return 0;
  if (full >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (full <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(full);
}

void Money::UpdateToConvention(Money& m) {
  auto step = static_cast<std::int32_t>(m.moneyPrefix);
  // Infinity stays infinite however often it is divided, so it keeps its step.
  if (!std::isinf(m.value)) {
    while (m.value >= 1000 && step < kLastPrefix) {
      m.value /= 1000;
      ++step;
    }
  }
  while (m.value < 1 && m.value > 0 && step > 0) {
    m.value *= 1000;
    --step;
  }
  m.moneyPrefix = static_cast<MoneyPrefix>(step);
}

Money Money::Add(Money a, Money b) { return Money(a.Purge() + b.Purge()); }
Money Money::Multiply(Money a, double factor) { return Money(a.Purge() * factor); }
Money Money::Multiply(Money a, Money b) { return Money(a.Purge() * b.Purge()); }
Money Money::Division(Money a, double divisor) { return Money(a.Purge() / divisor); }
float Money::Division(Money a, Money b) { return static_cast<float>(a.Purge() / b.Purge()); }

Money operator+(Money a, Money b) { return Money::Add(a, b); }
Money operator-(Money a, Money b) { return Money(a.Purge() - b.Purge()); }
Money operator*(Money a, float factor) { return Money(a.value * static_cast<double>(factor), a.moneyPrefix); }

bool Money::CanMinus(Money have, Money price) {
  if (have.value < 0) return false;
  if (have.moneyPrefix < price.moneyPrefix) return false;
  if (have.moneyPrefix > price.moneyPrefix) return true;
  return have.value >= price.value;
}

std::string_view Money::ToChars(std::span<char> out) const { return WriteMoney(*this, ShownMoneyNotation(), out); }

std::string Money::ToString() const {
  char text[kMaxTextLength];
  return std::string(ToChars(text));
}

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
