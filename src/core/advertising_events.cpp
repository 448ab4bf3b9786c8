/*
 * Gives each advertising event a name and forwards it to its own analytics call. The two switches
 * are separate, so a new enumerator needs a case in both; neither has a default label, which lets
 * compilers warn about one left out.
 */
#include "core/advertising_events.hpp"

#include "core/analytic_events.hpp"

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
    // Leaves the switch for the return below, which also gives a valid string for a value outside
    // the enumerators.
    case AdEvent::VipReward: break;
  }
  return "Log_vip_rewardEvent";
}

void LogAdEvent(AdEvent event, std::string_view placement) {
  AnalyticEvents* analytics = AnalyticEvents::instance;
  // With no analytics object the event is dropped, not kept for later.
  if (!analytics) return;
  switch (event) {
    // Neither this call nor the four count milestones take the placement, so one passed with them
    // has no effect. For interstitials, AdsManager::ShowInterstitial has already stored it on the
    // analytics object.
    case AdEvent::InterstitialShown: return analytics->LogAd_interstitial_shownEvent();
    case AdEvent::RewardedShown: return analytics->LogAd_rewarded_shownEvent(placement);
    case AdEvent::Rewarded20th: return analytics->LogRewarded_20thEvent();
    case AdEvent::Rewarded30th: return analytics->LogRewarded_30thEvent();
    case AdEvent::Rewarded10thFirst48h: return analytics->LogRewarded_10th_first_48hEvent();
    case AdEvent::Rewarded15thFirst72h: return analytics->LogRewarded_15th_first_72hEvent();
    case AdEvent::LevelUpRewarded: return analytics->Log_levelUpRewarded_getEvent(placement);
    case AdEvent::SuperBonus: return analytics->Log_superBonus_getEvent(placement);
    case AdEvent::GoldenBonus: return analytics->Log_goldenBonus_getEvent(placement);
    case AdEvent::SpeedBonus: return analytics->Log_speedBonus_getEvent(placement);
    case AdEvent::PermanentRevenue: return analytics->Log_permanent_revenue_getEvent(placement);
    case AdEvent::VipReward: return analytics->Log_vip_rewardEvent(placement);
  }
}

}  // namespace kindling
