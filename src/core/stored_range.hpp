#pragma once
#include <string_view>

#include "core/money.hpp"

namespace kindling {

// A value loaded from saved progress that the game could never have made (a damaged store, a
// hand-edited file) gives `fallback`, with one log line naming the key and the fallback.
// Floats and amounts must also be finite.
int StoredInRange(std::string_view key, int value, int lo, int hi, int fallback);
float StoredInRange(std::string_view key, float value, float lo, float hi, float fallback);
Money StoredInRange(std::string_view key, Money value, double lo, double hi, Money fallback);

// The largest amount whose full value is finite: what an amount that overflowed is saved as.
Money LargestAmount();

}  // namespace kindling
