#include "core/advertising_events.hpp"

namespace kindling {

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::InterstitialShown: return "ad_interstitial_shown";
    case AdEvent::RewardedShown: return "ad_rewarded_shown";
    case AdEvent::Rewarded20th: return "20th_rewarded";
    case AdEvent::Rewarded30th: return "30th_rewarded";
    case AdEvent::Rewarded10thFirst48h: return "10th_rv_first_48h";
    case AdEvent::Rewarded15thFirst72h: return "15th_rv_first_72h";
    case AdEvent::LevelUpRewarded: return "level_up_rewarded_getEvent";
    case AdEvent::SuperBonus: return "bonus_super_getEvent";
    case AdEvent::GoldenBonus: return "bonus_golden_getEvent";
    case AdEvent::SpeedBonus: return "bonus_speed_getEvent";
    case AdEvent::PermanentRevenue: return "log_permanent_revenue_getEvent";
    case AdEvent::VipReward: break;
  }
  return "Log_vip_rewardEvent";
}

void LogAdEvent(AdEvent event, std::string_view placement) {
  if (AdvertisingEvents::Current) AdvertisingEvents::Current->LogAdEvent(event, placement);
}

}  // namespace kindling
