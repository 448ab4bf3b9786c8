#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace kindling {

// Counters a long game can push to the int limit (sessions, gems, upgrade levels, the level
// position) stop there instead of wrapping round to a negative count.
constexpr int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace kindling
