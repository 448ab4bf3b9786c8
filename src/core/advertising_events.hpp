#pragma once
#include <string_view>

namespace kindling {

// The analytics events that advertising and its rewards send. Analytics implements it and
// registers itself in Current while it lives; without one the events go nowhere.
enum class AdEvent {
  InterstitialShown,    // an interstitial closed; placement = where it was asked for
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

class AdvertisingEvents {
 public:
  static inline AdvertisingEvents* Current = nullptr;

  virtual void LogAdEvent(AdEvent event, std::string_view placement) = 0;

 protected:
  ~AdvertisingEvents() = default;
};

// Sends through Current when there is one.
void LogAdEvent(AdEvent event, std::string_view placement = {});

}  // namespace kindling
