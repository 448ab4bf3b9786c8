#pragma once
#include <nlohmann/json_fwd.hpp>

#include "core/money.hpp"

namespace kindling {

// An amount in the automation state dump: the stored pair, the text the player reads and the
// full value as a number, so scripts can compare amounts of any size.
nlohmann::json DescribeMoney(const Money& amount);

}  // namespace kindling
