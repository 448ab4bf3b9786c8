/*
 * Packs one amount into a JSON object, with the prefix as a plain step number, so steps without a
 * name stay distinct.
 */
#include "core/money_state.hpp"

#include <nlohmann/json.hpp>

namespace kindling {

nlohmann::json DescribeMoney(const Money& amount) {
  return {{"value", amount.value},
          {"moneyPrefix", static_cast<int>(amount.moneyPrefix)},
          {"text", amount.ToString()},
          {"full", amount.Purge()}};
}

}  // namespace kindling
