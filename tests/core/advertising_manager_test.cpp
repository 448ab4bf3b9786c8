#include "ads_game_fixture.hpp"
#include "core/advertising_milestones.hpp"
#include "core/game_manager.hpp"
#include "platform/audio/audio.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling::testing {
namespace {

using Interstitials = AdsGame;

// With the default rules: nothing in the first 90 s of game time, nothing in the first 120 s of
// real time or below player level 2, nothing within 120 s of game time after a rewarded reward;
// an interstitial that is not ready is dropped, not kept for later.
TEST_F(Interstitials, TheLevelEndShowsOneOnlyWhenTheRulesAllow) {
  StartPlaying();
  GameManager& gm = *GameManager::Instance;
  gm.currentLevel = 2;
  auto decision = [&] { return Ads()["lastInterstitial"].get<std::string>(); };

  InterstitialRequests::Current->ShowInterstitial("world_complete");
  EXPECT_EQ(decision(), "too soon after the last interstitial");
  Run("advance 92");  // game and real time alike
  InterstitialRequests::Current->ShowInterstitial("world_complete");
  EXPECT_EQ(decision(), "before the first delay or the first level");
  Run("advance 30");
  gm.currentLevel = 1;
  InterstitialRequests::Current->ShowInterstitial("world_complete");
  EXPECT_EQ(decision(), "before the first delay or the first level");
  gm.currentLevel = 2;

  // The next-level step asks with its placement, and the game stands still while it shows.
  gm.NextLevel();
  EXPECT_EQ(decision(), "shown");
  EXPECT_EQ(Ads()["placement"], "world_complete");
  EXPECT_EQ(Ads()["showing"], "interstitial");
  EXPECT_EQ(app.clock.TimeScale(), 0.0f);
  EXPECT_TRUE(Audio::Mixer().AllPaused());
  const double frozenAt = app.clock.Time();
  Run("advance 3");
  EXPECT_DOUBLE_EQ(app.clock.Time(), frozenAt);
  EXPECT_EQ(automation.Execute("press houseAdCloseButton"), R"({"error":"no active button named houseAdCloseButton"})")
      << "the close button waits for the countdown";
  Run("advance 2.1");
  Run("press houseAdCloseButton");
  House().config.failureRate = 1.0f;  // from now on the network has none to give
  EXPECT_EQ(app.clock.TimeScale(), 1.0f);
  EXPECT_FALSE(Audio::Mixer().AllPaused());
  EXPECT_EQ(Ads()["interstitialsShown"], 1);
  Run("wait-scene GamePlay 20");
  GameManager::Instance->currentLevel = 2;

  // Straight after one: the frequency holds the next back.
  InterstitialRequests::Current->ShowInterstitial("level_up");
  EXPECT_EQ(decision(), "too soon after the last interstitial");

  // A rewarded reward holds interstitials back for 120 s of game time.
  Run("advance 91");
  WaitForRewarded();
  GamePlayGui::instance->upgradeRvButtons[0]->WatchRewardedVideo();
  Run("ad complete");
  InterstitialRequests::Current->ShowInterstitial("level_up");
  EXPECT_EQ(decision(), "too soon after a rewarded advertisement");
  Run("advance 121");

  // None ready: dropped, and none comes on its own once one has loaded.
  EXPECT_FALSE(Ads()["interstitialReady"].get<bool>());
  InterstitialRequests::Current->ShowInterstitial("level_up");
  EXPECT_EQ(decision(), "allowed, none ready");
  House().config.failureRate = 0.0f;
  Run("until AdsManager.interstitialReady == 1 10");
  Run("advance 1");
  EXPECT_TRUE(Ads()["showing"].is_null());
  InterstitialRequests::Current->ShowInterstitial("level_up");
  EXPECT_EQ(decision(), "shown");
  Run("ad complete");
  EXPECT_EQ(Ads()["interstitialsShown"], 2);
}

// A failure after the advertisement came up must not leave the game frozen.
// One asked for while a panel is up (the level-up's, with the settings under it) waits until
// the last panel has closed, and the screen under it takes no press while it shows.
TEST_F(Interstitials, OneAskedForWhileAPanelIsUpWaitsForIt) {
  StartPlaying();
  GameManager::Instance->currentLevel = 2;
  Run("advance 122");  // past the first delay and the frequency
  GamePlayGui& gui = *GamePlayGui::instance;
  gui.SettingOpen();
  gui.Panels().OfferInterstitial("level_up");
  Run("frames 2");
  EXPECT_TRUE(Ads()["showing"].is_null());
  EXPECT_EQ(automation.State("ModalPanels")["ModalPanels"]["waiting"].size(), 1u);
  gui.HideSettingPanel();
  Run("frames 1");
  EXPECT_EQ(Ads()["showing"], "interstitial");
  EXPECT_EQ(Ads()["placement"], "level_up");
  EXPECT_NE(automation.Execute("press settingButton").find("error"), std::string::npos);
  EXPECT_TRUE(automation.State("ModalPanels")["ModalPanels"]["advertisement"].get<bool>());
}

TEST_F(Interstitials, AFailedShowingUnfreezesTheGame) {
  StartPlaying();
  WaitForRewarded();
  GamePlayGui::instance->upgradeRvButtons[0]->WatchRewardedVideo();
  EXPECT_EQ(app.clock.TimeScale(), 0.0f);
  Run("ad fail");
  EXPECT_EQ(app.clock.TimeScale(), 1.0f);
  EXPECT_FALSE(Audio::Mixer().AllPaused());
  EXPECT_EQ(Ads()["rewardsPaid"], 0);
  EXPECT_FALSE(GamePlayGui::instance->upgradeRvButtons[0]->rvLoaded);
  WaitForRewarded();  // and the next one loads
}

// The offline reward's stamp: the first absence measured replaces the one of the start, once;
// every stored departure moves it to the game time then, and 90 s of game time after it a
// short absence may be offered again.
TEST_F(AdsGame, TheOfflineStampTakesTheFirstAbsenceAndEachDeparture) {
  StartPlaying();
  ASSERT_EQ(OfflineOfferTimes::Current, AdsManager::instance);
  OfflineOfferTimes& times = *OfflineOfferTimes::Current;
  EXPECT_TRUE(Ads()["isOfflineFromStart"].get<bool>());
  times.TakeAbsenceFromStart(600.0f);
  times.TakeAbsenceFromStart(5.0f);
  EXPECT_FALSE(Ads()["isOfflineFromStart"].get<bool>());
  EXPECT_NEAR(Ads()["offlineLastShownTime"].get<double>(), 600.0, 0.1);  // from the manager's start
  EXPECT_FALSE(times.IsAllowToShowOffline());

  Run("advance 2");  // the level is there, and with it the offline manager
  app.Pause(true);
  EXPECT_EQ(Ads()["offlineLastShownTime"], Ads()["gameTime"]);
  app.Pause(false);
  AdsManager::instance->offlineLastShownTime -= AdsManager::kOfflineOfferGapSeconds + 1.0f;
  EXPECT_TRUE(times.IsAllowToShowOffline());
}

TEST(RewardedMilestones, EachCountAndItsHoursSinceTheFirstLaunch) {
  struct Case {
    int count;
    double hours;
    std::vector<AdEvent> events;
  };
  const Case cases[] = {
      {9, 100, {}},
      {10, 47.99, {}},
      {10, 48, {AdEvent::Rewarded10thFirst48h}},
      {15, 71.9, {}},
      {15, 72, {AdEvent::Rewarded15thFirst72h}},
      {20, 0, {AdEvent::Rewarded20th}},
      {30, 1000, {AdEvent::Rewarded30th}},
      {31, 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " after " + std::to_string(c.hours) + " h");
    const RewardedMilestoneEvents got = RewardedMilestones(c.count, c.hours);
    EXPECT_EQ(std::vector<AdEvent>(got.begin(), got.end()), c.events);
  }
}

}  // namespace
}  // namespace kindling::testing
