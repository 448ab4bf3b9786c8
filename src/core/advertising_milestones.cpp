/*
 * Matches a rewarded-advertisement count against fixed milestones by equality, so 21 earns
 * nothing.
 */
#include "core/advertising_milestones.hpp"

namespace kindling {

RewardedMilestoneEvents RewardedMilestones(int rewardedCount, double hoursSinceLaunch) {
  RewardedMilestoneEvents out;
  // A count can equal only one milestone, so the two slots are never overrun.
  auto add = [&out](AdEvent event) { out.events[out.count++] = event; };
  if (rewardedCount == 30) {
    add(AdEvent::Rewarded30th);
  } else if (rewardedCount == 20) {
    add(AdEvent::Rewarded20th);
  }
  if (hoursSinceLaunch >= 48.0 && rewardedCount == 10) add(AdEvent::Rewarded10thFirst48h);
  if (hoursSinceLaunch >= 72.0 && rewardedCount == 15) add(AdEvent::Rewarded15thFirst72h);
  return out;
}

}  // namespace kindling
