#include <cmath>
#include <functional>
#include <limits>

#include "bonus/booster_manager.hpp"
#include "bonus/vip_panel.hpp"
#include "../core/ads_game_fixture.hpp"
#include "core/game_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling::testing {
namespace {

// The network repeats every callback three times: a reward must still be paid once.
constexpr const char* kRepeatingNetwork = R"({"house": {"consentDialog": "doesNotApply", "repeatCallbacks": 2}})";

class RewardDispatch : public AdsGame {
 protected:
  RewardButton* ButtonOf(RewardType type) {
    for (Component* c : ActiveScene().AllComponents()) {
      auto* button = dynamic_cast<RewardButton*>(c);
      if (button && button->myRewardType == type) return button;
    }
    return nullptr;
  }
  Scene& ActiveScene() {
    Scene* found = nullptr;
    app.scenes.ForEachScene([&](Scene& s) {
      if (s.Name() == "GamePlay") found = &s;
    });
    return *found;
  }
  // A button of its own for a reward no panel of the game offers.
  RewardButton& MadeButton(RewardType type) {
    SceneObject& o = ActiveScene().CreateObject(std::string("test") + RewardTypeName(type));
    auto& button = o.AddComponent<RewardButton>();
    button.myRewardType = type;
    return button;
  }
};

TEST_F(RewardDispatch, EveryRewardIsPaidOnceThroughItsOwnerForOneWatchedAdvertisement) {
  StartPlaying(kRepeatingNetwork);
  GameManager& gm = *GameManager::Instance;
  GamePlayGui& gui = *GamePlayGui::instance;
  constexpr double kOnlyCounted = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    RewardType type;
    std::function<double()> probe;
    double gain;
    std::function<void()> prepare = [] {};
  };
  const Case cases[] = {
      {RewardType::LevelUpx5Earnings, [&] { return gm.totalMoney.Purge() > 0 ? 1.0 : 0.0; }, 1.0,
       [&] {
         gm.totalMoney = Money();
         gui.LevelUpButtonClick();
       }},
      {RewardType::Free30Gems, [&] { return gm.totalDiamonds; }, 30},
      {RewardType::DoubleCashSelling, [] { return Log::Contains("DoubleCashSelling") ? 1.0 : 0.0; }, 1},
      {RewardType::SuperBooster, [] { return 0.0; }, kOnlyCounted},
      {RewardType::GoldenSticks, [] { return BoosterManager::instance->isGoldenWaterBoosterActive ? 1.0 : 0.0; }, 1},
      {RewardType::SpeedBooster, [&] { return gm.tempBoosterFactor; }, 1},
      {RewardType::PermanentReward, [&] { return gm.permanentEarningFactor; }, 1},
      {RewardType::VipMatchStick, [&] { return automation.State("VipPanel")["VipPanel"]["paid"].get<double>(); }, 1.0,
       [] { VipPanel::instance->OpenPanel(); }},
      {RewardType::OfflineX5Bonus, [] { return 0.0; }, kOnlyCounted},
      {RewardType::Profit, [&] { return gm.earningIndex; }, 1},
      {RewardType::Speed, [&] { return gm.speedIndex; }, 1},
      {RewardType::Hiring, [&] { return gm.countIndex; }, 1},
      {RewardType::Congrats, [&] { return gm.totalDiamonds; }, 20, [&] { gui.gemsOnLevel = 10; }},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kRewardTypeCount));
  int paid = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(RewardTypeName(c.type));
    RewardButton* button = ButtonOf(c.type);
    if (!button) button = &MadeButton(c.type);  // no panel of the game offers the truck's
    WaitForRewarded();
    c.prepare();
    Log::Clear();
    const double before = c.probe();
    button->WatchRewardedVideo();
    EXPECT_EQ(Ads()["showing"], "rewarded");
    Run("ad complete");
    // Until the next one loads, no offer can be pressed.
    for (RewardButton* offer : gui.upgradeRvButtons) EXPECT_FALSE(offer->myButton->interactable);
    Run("advance 5");  // amounts count up once the game runs again
    EXPECT_EQ(button->RewardsPaid(), 1);
    EXPECT_EQ(Ads()["rewardsPaid"], ++paid);
    if (!std::isnan(c.gain)) {
      EXPECT_DOUBLE_EQ(c.probe() - before, c.gain);
    }
  }
  EXPECT_EQ(Preferences::Instance().rewarded_count, kRewardTypeCount);
}

TEST_F(RewardDispatch, AnAdvertisementClosedEarlyPaysNothing) {
  StartPlaying(kRepeatingNetwork);
  RewardButton& gems = *ButtonOf(RewardType::Free30Gems);
  WaitForRewarded();
  const int before = GameManager::Instance->totalDiamonds;
  gems.WatchRewardedVideo();
  Run("advance 2");  // part of the way
  Run("ad skip");
  EXPECT_EQ(GameManager::Instance->totalDiamonds, before);
  EXPECT_EQ(gems.RewardsPaid(), 0);
  EXPECT_EQ(Ads()["rewardsPaid"], 0);
  EXPECT_EQ(app.clock.TimeScale(), 1.0f);
}

// The player presses the offer itself: it works only while an advertisement is loaded, and the
// countdown on the screen earns the reward without any help.
TEST_F(RewardDispatch, TheOfferIsPressableOnlyWhileAnAdvertisementIsLoaded) {
  StartPlaying(R"({"house": {"consentDialog": "doesNotApply", "loadSeconds": 10}})");
  GamePlayGui& gui = *GamePlayGui::instance;
  gui.ActiveCongratsPanel();
  Run("frames 1");
  EXPECT_FALSE(Ads()["_isAdLoaded"].get<bool>());
  EXPECT_NE(automation.Execute("press congratsDoubleButton"), "");  // not loaded yet
  WaitForRewarded();
  const int before = GameManager::Instance->totalDiamonds;
  Run("press congratsDoubleButton");
  EXPECT_EQ(automation.State("HouseAds")["HouseAds"]["showing"], "rewarded");
  Run("advance 5.1");
  Run("press houseAdCloseButton");
  Run("advance 5");
  EXPECT_EQ(GameManager::Instance->totalDiamonds, before + 2 * gui.gemsOnLevel);
}

// The manager outlives the scene of its buttons: after a reload it touches none of the old
// ones, whether a load finishes or a shown advertisement pays before the new list arrives.
TEST_F(RewardDispatch, AReloadDuringAPendingLoadTouchesNothingOfTheOldScene) {
  StartPlaying();
  WaitForRewarded();
  GamePlayGui::instance->upgradeRvButtons[0]->WatchRewardedVideo();
  app.scenes.LoadNow("GamePlay");  // the old scene and its buttons are gone
  AdsManager& ads = *AdsManager::instance;
  for (const Handle<RewardButton>& old : ads.allRewardButtons) EXPECT_FALSE(old);
  ads.OnAdLoaded(AdKind::Rewarded, ads.RewardedAdUnitIdGeneric);
  Run("ad complete");
  EXPECT_EQ(Ads()["rewardsDropped"], 1);
  Run("frames 2");  // the new scene hands over its own list
  EXPECT_FALSE(ads.allRewardButtons.empty());
  for (const Handle<RewardButton>& fresh : ads.allRewardButtons) EXPECT_TRUE(fresh);
}

}  // namespace
}  // namespace kindling::testing
