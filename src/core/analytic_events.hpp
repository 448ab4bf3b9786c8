#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/services/recorded_events.hpp"

namespace kindling {

class CollectorSink;
class JsonLinesLog;

// The one place the game reports what players do. Every event goes to three sinks: the local
// JSON-lines log (sink 1), the collector (sink 2, only while its address is configured, and
// posting only once the player agreed on the consent question) and the
// record of the last events that `state AnalyticEvents` shows (sink 3). App-wide; a later copy
// removes itself. Store keys: "app_install", "TutorialStarted" and "log_scene_join_getEvent"
// followed by the placement, each 1 once its event was sent.
class AnalyticEvents : public Component {
 public:
  static inline AnalyticEvents* instance = nullptr;

  static constexpr std::size_t kLocalLogLines = 2000;
  static constexpr const char* kLocalLogName = "events.jsonl";

  AnalyticEvents();
  ~AnalyticEvents() override;

  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  // Sent once by the loading screen just before the first gameplay scene loads.
  void AppStartEvents();

  void LogApp_LaunchEvent();
  void LogApp_InstallEvent();
  void LogAd_interstitial_shownEvent();
  void LogAd_rewarded_shownEvent(std::string_view placement);
  void LogRewarded_20thEvent();
  void LogRewarded_30thEvent();
  void LogRewarded_10th_first_48hEvent();
  void LogRewarded_15th_first_72hEvent();
  void Log_timed_bonus_getEvent(std::string_view placement);
  // The three timed-bonus rewards; each is followed by the timed-bonus event.
  void Log_superBonus_getEvent(std::string_view placement);
  void Log_goldenBonus_getEvent(std::string_view placement);
  void Log_speedBonus_getEvent(std::string_view placement);
  void Log_vip_rewardEvent(std::string_view placement);
  void Log_levelUpRewarded_getEvent(std::string_view placement);
  void Log_permanent_revenue_getEvent(std::string_view placement);
  void LogBonus_displayedEvent(std::string_view bonusName);
  void Log_spend_timeEvent(std::string_view placement);
  void Log_dailReward_getEvent(std::string_view placement);
  void Log_VipSubscription_getEvent(std::string_view placement);
  void Log_LimitedOffer_getEvent(std::string_view placement);
  // Sent only while "TutorialStarted" is 0, which it then sets.
  void Log_Tutorial_Started_getEvent(std::string_view placement);
  void Log_Tutorial_Completed_getEvent(std::string_view placement);
  // Sent once per distinct placement over the life of the installation.
  void Log_world_join_getEvent(std::string_view placement);
  void Log_level_completed_getEvent(std::string_view placement);
  void Log_world_completed_getEvent(std::string_view placement);
  void Log_intro_getEvent(std::string_view placement);
  void Log_shopOpen_shownEvent();
  void Log_Upgrade_pressedEvent(std::string_view placement);
  // Levels 10 and 15 also send "level_10_achieved" / "level_15_achieved" to sinks 1 and 2.
  void LogLevel_achievedEvent(int level);
  void Log_prestige_getEvent(std::string_view placement);
  void Log_instantCash_getEvent(std::string_view placement);
  void Log_shopBoosters_getEvent(std::string_view placement);
  void Log_level_end_state_getEvent(std::string_view placement);

  // Sink 2 is ready: the collector's address is configured.
  bool IsAnalyticsServiceInitialized() const;
  // The collector, also the attribution's way out; null when it was never set up.
  CollectorSink* Collector() { return _collector.get(); }
  const JsonLinesLog* LocalLog() const { return _localLog.get(); }
  const RecordedEvents& Recorded() const { return _recorded; }

  const char* DescribedName() const override { return "AnalyticEvents"; }
  void Describe(nlohmann::json& out) const override;

  // Set by the callers of interstitials; reported with the next one.
  std::string currentInterstitialPlacement = "level_up";
  // Seconds of game time between play-time events.
  float timeToCall = 30.0f;

 private:
  // The names one event goes by at sinks 1, 2 and 3.
  struct Names {
    std::string_view log, collector, record;
  };
  // One event to every ready sink; sink 3 gets the parameter only when `recordParameter`.
  void Send(Names names, std::string_view parameter, std::string_view value, bool recordParameter);
  void Send(std::string_view name, std::string_view parameter, std::string_view value, bool recordParameter = true);
  void SendSimple(std::string_view name);
  void FollowConsent();
  // Sends the event only while its store flag is 0, then sets it.
  bool ClaimOnce(const std::string& key);

  std::unique_ptr<JsonLinesLog> _localLog;
  std::unique_ptr<CollectorSink> _collector;
  RecordedEvents _recorded;
  double _lastEventCallTime = 0;
};

}  // namespace kindling
