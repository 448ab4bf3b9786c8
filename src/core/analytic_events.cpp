/*
 * Turns game happenings into named events and hands each one to up to three sinks: a local log on
 * the device, a collector that posts to an address, and a record in memory that Describe prints.
 * The named methods choose names and parameters and go through Send. OnCreated builds the first
 * two sinks, and OnFrame drives the collector and sends the play-time event. The stored consent
 * answer is passed to the collector before events reach it and before each tick, so a change of
 * mind takes effect without a restart. ClaimOnce keeps marks in the settings store for events that
 * go out once.
 */
#include "core/analytic_events.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/advertising_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/collector_sink.hpp"
#include "platform/services/json_lines_log.hpp"
#include "platform/net/service_addresses.hpp"
#include "platform/time/round_trip_text.hpp"

namespace kindling {
namespace {

constexpr const char* kInstallKey = "app_install";
// Anonymous: drawn at random on the first start, tied to nothing about the person or device.
constexpr const char* kInstallIdKey = "AnalyticsInstallId";

// 32 hex digits from the system's random source.
std::string RandomId() {
  std::random_device source;
  // Four 32-bit draws of eight digits each fill 32 characters; the 33rd holds the closing zero.
  char text[33];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", source(), source(), source(), source());
  return text;
}

bool IsRandomId(std::string_view text) {
  // The cast matters because isxdigit is undefined for negative char values, which stored text may
  // contain.
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// This installation's id, made and kept the first time (a stored text that is not one is made anew).
std::string InstallId(SettingsStore& store) {
  std::string id = store.GetString(kInstallIdKey, "");
  if (IsRandomId(id)) return id;
  id = RandomId();
  store.SetString(kInstallIdKey, id);
  return id;
}
constexpr const char* kTutorialStartedKey = "TutorialStarted";
// The placement is added to this prefix, so each placement has a mark of its own: placement 3
// gives log_scene_join_getEvent3.
constexpr const char* kSceneJoinKeyPrefix = "log_scene_join_getEvent";
constexpr const char* kPlacement = "placement";


}  // namespace

// Constructor and destructor are defined here, where both sink headers are included, because a
// unique_ptr needs the complete type of the sink it deletes.
AnalyticEvents::AnalyticEvents() = default;
AnalyticEvents::~AnalyticEvents() = default;

void AnalyticEvents::OnCreated() {
  // A second instance removes itself before it opens any log, so two do not write the same stores.
  if (instance && instance != this) {
    Destroy(Object());
    return;
  }
  instance = this;
  App& app = App::Current();
  Preferences& preferences = Preferences::Instance();
  // Written only when empty, so it keeps the first start; AdsManager counts its milestone hours
  // from it.
  if (preferences.launch_date.empty()) preferences.launch_date = FormatRoundTrip(app.Wall().Now());
  _localLog = std::make_unique<JsonLinesLog>(LineStore::Open(kLocalLogName, kLocalLogLines));
  // Offline (no address) without a base address.
  const ServiceAddresses addresses = ServiceAddresses::Current();
  _collector = std::make_unique<CollectorSink>(addresses.Offline() ? std::string() : addresses.Url(addresses.eventsPath),
                                               LineStore::Open(CollectorSink::kPendingName, CollectorSink::kMaxPending),
                                               addresses.timeoutMs);
  // The first id is the stored one; the second is drawn anew at each start and not stored here.
  _collector->SetSender(InstallId(app.Store()), RandomId());
  if (!_collector->Ready()) Log::Info("analytics: no collector address configured; events stay on this device");
  _lastEventCallTime = app.clock.Time();
}

void AnalyticEvents::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

// Play time counts game time only: the seconds an advertisement holds the game still do not.
void AnalyticEvents::OnFrame() {
  const App& app = App::Current();
  if (_collector) {
    // The consent comes first, so the tick works on the current answer. Real time drives the tick,
    // so posting does not wait for game time held still by an advertisement.
    FollowConsent();
    _collector->Tick(app.clock.RealTime());
  }
  const double now = app.clock.Time();
  // With timeToCall at 60, an event at 100 is followed by one in the first frame after 160. The
  // interval restarts at the present frame, so a long frame gives one event rather than several.
  if (now - _lastEventCallTime > timeToCall) {
    _lastEventCallTime = now;
    Log_spend_timeEvent("");
  }
}

// The app may not come back: what waits is posted now (and kept, should the answer not come).
void AnalyticEvents::OnAppPause(bool paused) {
  if (paused && _collector) _collector->PostSoon();
}

// Events leave the device only once the player agreed on the consent question.
void AnalyticEvents::FollowConsent() {
  // Callers check _collector first, as it is used here without a test.
  switch (AdsManager::StoredConsent()) {
    case AdsManager::Consent::Agreed: return _collector->SetSharing(CollectorSink::Sharing::Allowed);
    case AdsManager::Consent::Declined: return _collector->SetSharing(CollectorSink::Sharing::Refused);
    case AdsManager::Consent::NotAsked: return _collector->SetSharing(CollectorSink::Sharing::Undecided);
  }
}

void AnalyticEvents::OnAppQuit() {
  if (_collector) {
    FollowConsent();
    _collector->PostSoon();
    // No further frame can be counted on to tick the collector, so the post that PostSoon asked
    // for is driven here by hand.
    _collector->Tick(App::Current().clock.RealTime());
  }
}

bool AnalyticEvents::IsAnalyticsServiceInitialized() const { return _collector && _collector->Ready(); }

void AnalyticEvents::Send(Names names, std::string_view parameter, std::string_view value, bool recordParameter) {
  // One timestamp is taken for all three sinks, so copies of an event can be matched. The time is
  // a view into this buffer, which has to live until the last sink was served.
  std::array<char, kRoundTripLength> timeChars;
  const std::string_view time = RoundTripChars(App::Current().Wall().Now(), timeChars);
  auto to = [&](AnalyticsSink* sink, std::string_view name, bool withParameter) {
    // An empty name leaves a sink out, which LogLevel_achievedEvent uses to address some sinks and
    // not others.
    if (!sink || name.empty() || !sink->Ready()) return;
    sink->Send(AnalyticsRecordView(time, name, withParameter ? parameter : std::string_view(),
                                   withParameter ? value : std::string_view()));
  };
  to(_localLog.get(), names.log, true);
  // Brought up to date right before the collector sees the event, so one sent between frames is
  // judged by the latest answer.
  if (_collector) FollowConsent();
  to(_collector.get(), names.collector, true);
  // recordParameter touches the record alone; the other two sinks get the parameter regardless.
  to(&_recorded, names.record, recordParameter);
}

void AnalyticEvents::Send(std::string_view name, std::string_view parameter, std::string_view value, bool recordParameter) {
  Send(Names{name, name, name}, parameter, value, recordParameter);
}

void AnalyticEvents::SendSimple(std::string_view name) { Send(Names{name, name, name}, {}, {}, false); }

bool AnalyticEvents::ClaimOnce(const std::string& key) {
  SettingsStore& store = App::Current().Store();
  if (store.GetInt(key, 0) != 0) return false;
  // The mark is set before the caller sends, so the event is tried once and not repeated on a
  // later call.
  store.SetInt(key, 1);
  return true;
}

void AnalyticEvents::AppStartEvents() {
  LogApp_LaunchEvent();
  if (ClaimOnce(kInstallKey)) LogApp_InstallEvent();
}

void AnalyticEvents::LogApp_LaunchEvent() { SendSimple("app_launch"); }
void AnalyticEvents::LogApp_InstallEvent() { SendSimple("app_install"); }

void AnalyticEvents::LogAd_interstitial_shownEvent() {
  // The placement comes from AdsManager::ShowInterstitial, which writes it before it decides
  // whether to show.
  Send("ad_interstitial_shown", kPlacement, currentInterstitialPlacement);
}

void AnalyticEvents::LogAd_rewarded_shownEvent(std::string_view placement) {
  Send("ad_rewarded_shown", kPlacement, placement);
}

void AnalyticEvents::LogRewarded_20thEvent() { SendSimple("20th_rewarded"); }
void AnalyticEvents::LogRewarded_30thEvent() { SendSimple("30th_rewarded"); }
void AnalyticEvents::LogRewarded_10th_first_48hEvent() { SendSimple("10th_rv_first_48h"); }
void AnalyticEvents::LogRewarded_15th_first_72hEvent() { SendSimple("15th_rv_first_72h"); }

void AnalyticEvents::Log_timed_bonus_getEvent(std::string_view placement) {
  Send("tog_timed_bonus_getEvent", kPlacement, placement, false);
}

void AnalyticEvents::Log_superBonus_getEvent(std::string_view placement) {
  Send("bonus_super_getEvent", kPlacement, placement, false);
  // The super, golden and speed bonuses each send two events: their own with the placement, then
  // the shared one with an empty placement.
  Log_timed_bonus_getEvent("");
}

void AnalyticEvents::Log_goldenBonus_getEvent(std::string_view placement) {
  Send("bonus_golden_getEvent", kPlacement, placement, false);
  Log_timed_bonus_getEvent("");
}

void AnalyticEvents::Log_speedBonus_getEvent(std::string_view placement) {
  Send("bonus_speed_getEvent", kPlacement, placement, false);
  Log_timed_bonus_getEvent("");
}

void AnalyticEvents::Log_vip_rewardEvent(std::string_view placement) {
  // The local log gets a different name from the collector and the record, so a search has to use
  // the right one.
  Send(Names{"Log_vip_reward_get", "Log_vip_rewardEvent", "Log_vip_rewardEvent"}, kPlacement, placement, false);
}

// Some names end in a blank: dashboards already count them under exactly these names.
void AnalyticEvents::Log_levelUpRewarded_getEvent(std::string_view placement) {
  // Only the record's name lacks the blank, so a lookup there uses the trimmed form.
  Send(Names{"level_up_rewarded_getEvent ", "level_up_rewarded_getEvent ", "level_up_rewarded_getEvent"}, kPlacement,
       placement, false);
}

void AnalyticEvents::Log_permanent_revenue_getEvent(std::string_view placement) {
  Send(Names{"log_permanent_revenue_getEvent ", "log_permanent_revenue_getEvent ", "log_permanent_revenue_getEvent"},
       kPlacement, placement, true);
}

void AnalyticEvents::LogBonus_displayedEvent(std::string_view bonusName) {
  Send("bonus_displayed", "bonus", bonusName);
}

void AnalyticEvents::Log_spend_timeEvent(std::string_view placement) {
  Send("log_spend_time", kPlacement, placement, false);
}

void AnalyticEvents::Log_dailReward_getEvent(std::string_view placement) {
  Send("log_dailReward_getEvent", kPlacement, placement);
}

void AnalyticEvents::Log_VipSubscription_getEvent(std::string_view placement) {
  Send("log_vipSubscription_getEvent", kPlacement, placement, false);
}

void AnalyticEvents::Log_LimitedOffer_getEvent(std::string_view placement) {
  Send("log_limitedOffer_getEvent", kPlacement, placement, false);
}

void AnalyticEvents::Log_Tutorial_Started_getEvent(std::string_view placement) {
  // Claimed once per store, unlike the completed event below, which goes out at each call.
  if (ClaimOnce(kTutorialStartedKey)) Send("log_tutorial_started", kPlacement, placement, false);
}

void AnalyticEvents::Log_Tutorial_Completed_getEvent(std::string_view placement) {
  Send("log_tutorial_completed", kPlacement, placement, false);
}

void AnalyticEvents::Log_world_join_getEvent(std::string_view placement) {
  if (!ClaimOnce(kSceneJoinKeyPrefix + std::string(placement))) return;
  Send("log_scene_join_getEvent", kPlacement, placement);
  Log::Info("log_scene_join_getEvent    " + std::string(placement));
}

void AnalyticEvents::Log_level_completed_getEvent(std::string_view placement) {
  Send("level_completed", kPlacement, placement);
  Log::Info("level_completed    " + std::string(placement));
}

void AnalyticEvents::Log_world_completed_getEvent(std::string_view placement) {
  Send("world_completed", kPlacement, placement);
  Log::Info("world_completed    " + std::string(placement));
}

void AnalyticEvents::Log_intro_getEvent(std::string_view placement) {
  Send("log_intro_with", kPlacement, placement, false);
  Log::Info("Log_intro_getEvent " + std::string(placement));
}

void AnalyticEvents::Log_shopOpen_shownEvent() { Send("shop_panel", kPlacement, "Opened"); }

void AnalyticEvents::Log_Upgrade_pressedEvent(std::string_view placement) {
  Send(Names{"upgrade_pressed ", "upgrade_pressed ", "upgrade_pressed"}, kPlacement, placement, true);
}

// The milestone names reach sinks 1 and 2 before the record gets the level event.
void AnalyticEvents::LogLevel_achievedEvent(int level) {
  const std::string value = std::to_string(level);
  Log::Info("level_achieved " + value);
  Send(Names{"level_achieved", "level_achieved", {}}, "level", value, true);
  // Level 10 sends level_achieved and then level_10_achieved to the first two sinks; level 12
  // sends only the first. Neither milestone name goes to the record.
  if (level == 10 || level == 15) {
    const std::string milestone = "level_" + value + "_achieved";
    Send(Names{milestone, milestone, {}}, {}, {}, false);
  }
  Send(Names{{}, {}, "level_achieved"}, "level", value, true);
}

void AnalyticEvents::Log_prestige_getEvent(std::string_view placement) {
  Send(Names{"log_prestige_getEvent ", "log_prestige_getEvent ", "log_prestige_getEvent"}, kPlacement, placement, true);
}

void AnalyticEvents::Log_instantCash_getEvent(std::string_view placement) {
  Send("instant_cash_getEvent", kPlacement, placement);
}

void AnalyticEvents::Log_shopBoosters_getEvent(std::string_view placement) {
  Send("shop_booster_getEvent", kPlacement, placement);
}

void AnalyticEvents::Log_level_end_state_getEvent(std::string_view placement) {
  Send("level_end_state", kPlacement, placement);
}

void AnalyticEvents::Describe(nlohmann::json& out) const {
  out["isAnalyticsServiceInitialized"] = IsAnalyticsServiceInitialized();
  out["currentInterstitialPlacement"] = currentInterstitialPlacement;
  out["timeToCall"] = timeToCall;
  out["_lastEventCallTime"] = _lastEventCallTime;
  nlohmann::json events = nlohmann::json::array();
  for (const AnalyticsRecord& record : _recorded.Events().Items()) {
    events.push_back({{"time", record.time}, {"name", record.name}, {"parameter", record.parameter}, {"value", record.value}});
  }
  out["events"] = std::move(events);
  out["eventCount"] = _recorded.Events().Total();
  // The collector part is left out as long as OnCreated has not built it.
  if (_collector) _collector->Describe(out["collector"]);
}

}  // namespace kindling
