#pragma once
#include <string_view>

namespace kindling {

// The analytics events that advertising and its rewards send.
enum class AdEvent {
  InterstitialShown,    // an interstitial closed; analytics knows where it was asked for
  RewardedShown,        // a reward was paid; placement = the reward's
  Rewarded20th,
  Rewarded30th,
  Rewarded10thFirst48h,
  Rewarded15thFirst72h,
  LevelUpRewarded,
  SuperBonus,
  GoldenBonus,
  SpeedBonus,
  PermanentRevenue,
  VipReward,
};

const char* AdEventName(AdEvent event);

// Sends the event through analytics when it runs.
void LogAdEvent(AdEvent event, std::string_view placement = {});

}  // namespace kindling
