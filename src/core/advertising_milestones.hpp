#pragma once
#include <array>
#include <cstddef>

#include "core/advertising_events.hpp"

namespace kindling {

// The events a paid rewarded advertisement earns: the count includes it, the hours run from
// the first launch. Each comes once at most, since the count only grows.
struct RewardedMilestoneEvents {
  std::array<AdEvent, 2> events{};
  std::size_t count = 0;
  const AdEvent* begin() const { return events.data(); }
  const AdEvent* end() const { return events.data() + count; }
};

RewardedMilestoneEvents RewardedMilestones(int rewardedCount, double hoursSinceLaunch);

}  // namespace kindling
