#pragma once
// Money's arithmetic as it was: through the full value, one multiplication per step, and back,
// one division per step. Kept word for word as the reference the faster routines are held to.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/money.hpp"

namespace kindling::loop_reference {

inline double LoopFull(Money m) {
  const std::int32_t steps = std::min<std::int32_t>(static_cast<std::int32_t>(m.moneyPrefix), 256);
  double full = m.value;
  for (std::int32_t i = 0; i < steps; ++i) full *= 1000;
  return full;
}

inline Money LoopNormalised(double full) {
  constexpr std::int32_t kLastPrefix = std::numeric_limits<std::int32_t>::max();
  std::int32_t step = 0;
  if (!std::isinf(full)) {
    while (full >= 1000 && step < kLastPrefix) {
      full /= 1000;
      ++step;
    }
  }
  return Money::Unnormalised(full, static_cast<MoneyPrefix>(step));
}

inline Money LoopAdd(Money a, Money b) { return LoopNormalised(LoopFull(a) + LoopFull(b)); }
inline Money LoopSubtract(Money a, Money b) { return LoopNormalised(LoopFull(a) - LoopFull(b)); }
inline Money LoopMultiply(Money a, Money b) { return LoopNormalised(LoopFull(a) * LoopFull(b)); }

}  // namespace kindling::loop_reference
