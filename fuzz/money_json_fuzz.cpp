// A stored amount: whatever the text, reading it never fails hard, and an amount that reads
// writes back to a text that reads to the same pair; its printed form always fits.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/money.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<kindling::Money> amount = kindling::Money::FromJson(text);
  if (!amount) return 0;
  char printed[kindling::Money::kMaxTextLength];
  FUZZ_CHECK(!amount->ToChars(printed).empty());
  if (!std::isfinite(amount->value)) return 0;
  const std::optional<kindling::Money> again = kindling::Money::FromJson(amount->ToJson());
  FUZZ_CHECK(again);
  FUZZ_CHECK(std::memcmp(&again->value, &amount->value, sizeof amount->value) == 0 ||
             (again->value == 0 && amount->value == 0));
  FUZZ_CHECK(again->moneyPrefix == amount->moneyPrefix);
  return 0;
}
