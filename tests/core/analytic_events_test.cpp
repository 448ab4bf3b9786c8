/*
 * Checks what each analytics event writes to the local line log and to the in-memory record, and
 * which events are held to one sending per installation. The fixture keeps one AnalyticEvents
 * inside an App, and calling Start() again within a test plays a later launch: the App, the
 * component and its record are new, while the stored settings are carried over. Tests send events,
 * then compare Logged() and Recorded(), which flatten entries to the same "name|parameter=value"
 * form, so order and count matter as much as content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/analytic_events.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/services/collector_sink.hpp"
#include "platform/services/json_lines_log.hpp"
#include "platform/services/line_store.hpp"
#include "platform/store/memory_settings_store.hpp"

namespace kindling {
namespace {

// One start of the app: a kept AnalyticEvents on a store that outlives the start.
class AnalyticEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LineStore::folder.clear();
    Start();
  }
  // A fresh app (a new start of the game) on the same store contents.
  void Start() {
    // The entries are copied out before the reset because the old App owns the store and takes it
    // down with it.
    std::vector<std::pair<std::string, StoredValue>> kept;
    if (app) kept = app->Store().Entries();
    // Resetting first destroys the old App before the next is built; assigning the new one
    // directly would have both alive for a moment.
    app.reset();
    app = std::make_unique<App>();
    auto store = std::make_unique<MemorySettingsStore>();
    for (const auto& [key, value] : kept) {
      // Only int and string values are copied, so a test that depends on a stored value of another
      // type would lose it at the restart.
      if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
      if (const std::string* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
    }
    app->SetStore(std::move(store));
    // Here `events` only tells the first start of a test from later ones. Preferences is a
    // process-wide object: it is reset once so nothing leaks in from another test, then left alone
    // so a second start sees what the first one set.
    if (!events) Preferences::Instance() = Preferences{};
    SceneObject& object = app->scenes.Persistent().CreateObject("AnalyticEvents");
    events = &object.AddComponent<AnalyticEvents>();
    // Awakening here rather than on a frame lets tests send events straight after Start() with no
    // game time spent.
    app->scenes.Persistent().AwakenPending();
  }
  // Rounds to whole frames at 60 a second, so 61.0 becomes 3660 frames.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) app->Frame(1.0 / 60.0);
  }
  // Sink 1: each line as name + "|" + parameter + "=" + value.
  std::vector<std::string> Logged() const {
    std::vector<std::string> out;
    for (const std::string& line : events->LocalLog()->Lines().Lines()) {
      const auto record = ParseJsonLine(line);
      // A line that does not parse becomes an "unreadable" entry instead of being skipped, so the
      // comparison fails and shows the line.
      out.push_back(record ? record->name + "|" + record->parameter + "=" + record->value : "unreadable: " + line);
    }
    return out;
  }
  // Sink 3, the same way.
  std::vector<std::string> Recorded() const {
    std::vector<std::string> out;
    for (const AnalyticsRecord& r : events->Recorded().Events().Items()) out.push_back(r.name + "|" + r.parameter + "=" + r.value);
    return out;
  }

  std::unique_ptr<App> app;
  // Belongs to the persistent scene of `app`; Start() replaces it, so a pointer copied before a
  // restart must not be used after it.
  AnalyticEvents* events = nullptr;
};

using Names = std::vector<std::string>;

// The second launch stays without app_install because the stored mark, 1, is copied into the new
// App's store.
TEST_F(AnalyticEventsTest, TheFirstStartSendsLaunchThenInstallAndLaterStartsOnlyLaunch) {
  events->AppStartEvents();
  EXPECT_EQ(Recorded(), (Names{"app_launch|=", "app_install|="}));
  EXPECT_EQ(app->Store().GetInt("app_install"), 1);
  Start();
  events->AppStartEvents();
  EXPECT_EQ(Recorded(), (Names{"app_launch|="}));
}

// Sinks 1 and 2 take the names exactly (trailing blanks and all); the record takes its own
// name and, for some events, no parameter.
TEST_F(AnalyticEventsTest, EachSinkGetsTheEventUnderItsOwnNameAndParameter) {
  struct Case {
    std::function<void(AnalyticEvents&)> send;
    std::string logged;
    std::string recorded;
  };
  // An expected string ending in "|=" means that neither a parameter nor a value was given.
  const Case cases[] = {
      {[](AnalyticEvents& e) { e.Log_vip_rewardEvent("p"); }, "Log_vip_reward_get|placement=p", "Log_vip_rewardEvent|="},
      {[](AnalyticEvents& e) { e.Log_levelUpRewarded_getEvent(""); }, "level_up_rewarded_getEvent |placement=",
       "level_up_rewarded_getEvent|="},
      {[](AnalyticEvents& e) { e.Log_permanent_revenue_getEvent("x"); }, "log_permanent_revenue_getEvent |placement=x",
       "log_permanent_revenue_getEvent|placement=x"},
      {[](AnalyticEvents& e) { e.Log_Upgrade_pressedEvent("hire_upgrade_6"); }, "upgrade_pressed |placement=hire_upgrade_6",
       "upgrade_pressed|placement=hire_upgrade_6"},
      {[](AnalyticEvents& e) { e.Log_intro_getEvent("a"); }, "log_intro_with|placement=a", "log_intro_with|="},
      {[](AnalyticEvents& e) { e.LogBonus_displayedEvent("goldenBooster"); }, "bonus_displayed|bonus=goldenBooster",
       "bonus_displayed|bonus=goldenBooster"},
      {[](AnalyticEvents& e) { e.Log_shopOpen_shownEvent(); }, "shop_panel|placement=Opened", "shop_panel|placement=Opened"},
      {[](AnalyticEvents& e) { e.LogAd_interstitial_shownEvent(); }, "ad_interstitial_shown|placement=level_up",
       "ad_interstitial_shown|placement=level_up"},
      {[](AnalyticEvents& e) { e.LogRewarded_10th_first_48hEvent(); }, "10th_rv_first_48h|=", "10th_rv_first_48h|="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // The cases share one component and its log keeps growing, so each is judged by its newest
    // line. The count must rise by exactly one, which means an event that sends a follow-up, such
    // as level 10, does not fit this table.
    const std::size_t before = Logged().size();
    c.send(*events);
    ASSERT_EQ(Logged().size(), before + 1);
    EXPECT_EQ(Logged().back(), c.logged);
    EXPECT_EQ(Recorded().back(), c.recorded);
  }
}

TEST_F(AnalyticEventsTest, TheTimedBonusRewardsAreFollowedByTheTimedBonusEvent) {
  events->Log_goldenBonus_getEvent("");
  EXPECT_EQ(Logged(), (Names{"bonus_golden_getEvent|placement=", "tog_timed_bonus_getEvent|placement="}));
}

TEST_F(AnalyticEventsTest, LevelsTenAndFifteenAlsoSendTheirMilestoneToTheLogAndCollectorOnly) {
  // Three calls give five log lines but three records: 10 and 15 add a milestone line each, 11
  // adds none.
  for (int level : {10, 11, 15}) events->LogLevel_achievedEvent(level);
  EXPECT_EQ(Logged(), (Names{"level_achieved|level=10", "level_10_achieved|=", "level_achieved|level=11",
                             "level_achieved|level=15", "level_15_achieved|="}));
  EXPECT_EQ(Recorded(), (Names{"level_achieved|level=10", "level_achieved|level=11", "level_achieved|level=15"}));
}

TEST_F(AnalyticEventsTest, OnceOnlyEventsAreSentOncePerInstallation) {
  for (int i = 0; i < 3; ++i) {
    // The joining event is limited per scene name, not overall: three calls with GamePlay leave
    // one record, and Other still gets its own.
    events->Log_Tutorial_Started_getEvent("");  // the hire hint, shown on many refreshes
    events->Log_world_join_getEvent("GamePlay");
  }
  events->Log_world_join_getEvent("Other");
  EXPECT_EQ(Recorded(), (Names{"log_tutorial_started|=", "log_scene_join_getEvent|placement=GamePlay",
                               "log_scene_join_getEvent|placement=Other"}));
  Start();
  events->Log_Tutorial_Started_getEvent("");
  events->Log_world_join_getEvent("GamePlay");
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(AnalyticEventsTest, PlayTimeIsReportedEveryThirtySecondsOfGameTimeOnly) {
  // Reports fall at 30 and 60 seconds; the extra second keeps the second one clear of rounding in
  // the summed frame times. The 120 frozen seconds below would add four more if real time counted.
  Seconds(61.0);
  EXPECT_EQ(Recorded(), (Names{"log_spend_time|=", "log_spend_time|="}));
  app->clock.SetTimeScale(0.0f);  // an advertisement holds the game
  Seconds(120.0);
  EXPECT_EQ(Recorded().size(), 2u);
}

TEST_F(AnalyticEventsTest, TheFirstLaunchDateIsWrittenOnceAndKept) {
  const std::string first = Preferences::Instance().launch_date;
  EXPECT_FALSE(first.empty());
  // A date that differs from the one just written makes a rewrite by the second start visible.
  Preferences::Instance().launch_date = "2024-05-01T12:00:00.0000000+02:00";
  Start();
  EXPECT_EQ(Preferences::Instance().launch_date, "2024-05-01T12:00:00.0000000+02:00");
}

TEST_F(AnalyticEventsTest, WithoutACollectorAddressSinkTwoIsNotReady) {
  EXPECT_FALSE(events->IsAnalyticsServiceInitialized());
  events->LogApp_LaunchEvent();
  // Nothing pending shows that the event is dropped for this sink, not queued until an address is
  // known.
  EXPECT_EQ(events->Collector()->Pending(), 0u);
}

}  // namespace
}  // namespace kindling
