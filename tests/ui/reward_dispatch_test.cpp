#include <cmath>
#include <functional>
#include <limits>

#include "bonus/booster_manager.hpp"
#include "bonus/level_up_panel.hpp"
#include "bonus/offline_bonus_manager.hpp"
#include "bonus/vip_panel.hpp"
#include "../core/ads_game_fixture.hpp"
#include "core/game_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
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

// Each reward closes the panel that offered it, and only that one: a panel that came up over it
// meanwhile stays.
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
    SceneObject* offering = nullptr;  // opened by prepare, or pushed when prepare does not
    bool covered = true;              // a panel comes up over it while the advertisement shows
    bool staysOpen = false;           // the offering panel is still wanted after the reward (the shop)
  };
  const Case cases[] = {
      // Hidden, the level-up panel takes its offer back (and makes it again when shown), so nothing
      // is put over it here.
      {RewardType::LevelUpx5Earnings, [&] { return gm.totalMoney.Purge() > 0 ? 1.0 : 0.0; }, 1.0,
       [&] {
         gm.totalMoney = Money();
         gui.LevelUpButtonClick();
       },
       gui.levelUpPanel, false},
      // The gems are there to spend in the shop, so it stays open.
      {RewardType::Free30Gems, [&] { return gm.totalDiamonds; }, 30, [] {}, gui.shopPanel, true, true},
      {RewardType::DoubleCashSelling, [] { return Log::Contains("DoubleCashSelling") ? 1.0 : 0.0; }, 1},
      {RewardType::SuperBooster, [] { return 0.0; }, kOnlyCounted, [] {}, gui.superCloudPanel},
      {RewardType::GoldenSticks, [] { return BoosterManager::instance->isGoldenWaterBoosterActive ? 1.0 : 0.0; }, 1, [] {},
       gui.goldenWaterPanel},
      {RewardType::SpeedBooster, [&] { return gm.tempBoosterFactor; }, 1, [] {}, gui.speedBoosterPanel},
      {RewardType::PermanentReward, [&] { return gm.permanentEarningFactor; }, 1},
      {RewardType::VipMatchStick, [&] { return automation.State("VipPanel")["VipPanel"]["paid"].get<double>(); }, 1.0,
       [] { VipPanel::instance->OpenPanel(); }, gui.vipPanel},
      {RewardType::OfflineX5Bonus, [] { return 0.0; }, kOnlyCounted},
      {RewardType::Profit, [&] { return gm.earningIndex; }, 1},
      {RewardType::Speed, [&] { return gm.speedIndex; }, 1},
      {RewardType::Hiring, [&] { return gm.countIndex; }, 1},
      {RewardType::Congrats, [&] { return gm.totalDiamonds; }, 20, [&] { gui.ActiveCongratsPanel(); }, gui.congratsPanel},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kRewardTypeCount));
  int paid = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(RewardTypeName(c.type));
    RewardButton* button = ButtonOf(c.type);
    if (!button) button = &MadeButton(c.type);  // no panel of the game offers the truck's
    WaitForRewarded();
    c.prepare();
    if (c.offering && gui.IsStackEmpty()) gui.PushObject(c.offering);
    Log::Clear();
    const double before = c.probe();
    button->WatchRewardedVideo();
    EXPECT_EQ(Ads()["showing"], "rewarded");
    if (c.offering && c.covered) gui.SettingOpen();
    Run("ad complete");
    // Until the next one loads, no offer can be pressed.
    for (RewardButton* offer : gui.upgradeRvButtons) EXPECT_FALSE(offer->myButton->interactable);
    Run("advance 5");  // amounts count up once the game runs again
    EXPECT_EQ(button->RewardsPaid(), 1);
    EXPECT_EQ(Ads()["rewardsPaid"], ++paid);
    if (!std::isnan(c.gain)) {
      EXPECT_DOUBLE_EQ(c.probe() - before, c.gain);
    }
    if (c.offering) {
      EXPECT_EQ(gui.Panels().IsOpen(c.offering), c.staysOpen) << "the offering panel closes, unless still wanted";
      std::vector<SceneObject*> left;
      if (c.staysOpen) left.push_back(c.offering);
      if (c.covered) left.push_back(gui.settingPanel);
      EXPECT_EQ(gui.UiStack(), left) << "and nothing else";
      EXPECT_EQ(gui.settingPanel->IsOnInScene(), c.covered);
      gui.HideSettingPanel();
    }
    // The crew finishes the picture along the way; its congratulations wait for the last case.
    while (!gui.IsStackEmpty()) gui.PopObject();
  }
  EXPECT_EQ(Preferences::Instance().rewarded_count, kRewardTypeCount);
}

// An offer with a plain choice and an advertised one: while its advertisement shows, the plain
// choice cannot be pressed, and the watched advertisement pays the advertised reward. Taken both
// at one moment (the reward arriving just after the plain press), only the first pays.
TEST_F(RewardDispatch, AnOfferPaysOnceWhatWasChosen) {
  StartPlaying();
  GameManager& gm = *GameManager::Instance;
  GamePlayGui& gui = *GamePlayGui::instance;
  OfflineBonusManager& offline = *gui.offlineBonusManager->GetComponent<OfflineBonusManager>();
  LevelUpPanel& levelUp = *gui.levelUpPanel->GetComponent<LevelUpPanel>();
  auto welcomeBack = [&] {
    Preferences::Instance().session_count = 2;
    app.Store().SetInt(OfflineBonusManager::kOfflineBonusPlayerPref, 1);
    app.Store().SetString(OfflineBonusManager::OfflineGetTimeString, FormatRoundTrip(app.Wall().Now().AddSeconds(-7200)));
    offline.CalculateOfflineReward();
  };
  struct Case {
    const char* offer;
    std::function<void()> open;
    std::function<double()> plain;       // what the plain choice pays, once open
    std::function<double()> advertised;  // and the advertised one
    const char* watchButton;
    const char* plainButton;
    std::function<void()> takePlain;
    std::function<void()> takeAdvertised;  // as the watched advertisement's reward does
  };
  const double x = Preferences::Instance().levelup_x_multiplier;
  const Case cases[] = {
      {"level-up", [&] { gui.LevelUpButtonClick(); }, [&] { return levelUp.Bonus().Purge(); },
       [&] { return levelUp.Bonus().Purge() * x; }, "levelUpX10Button", "btnCloseLevelUp",
       [&] { levelUp.BackButtonClick(); }, [&] { levelUp.GiveX5Reward(); }},
      {"welcome back", welcomeBack, [&] { return offline.OfflineMoney().Purge(); },
       [&] { return offline.OfflineMoney().Purge() * 5; }, "offlineX5Button", "offlineCollectButton",
       [&] { offline.OnOfflineBackButtonClick(); }, [&] { offline.GetX5RewardWithRv(); }},
      {"visitor", [] { VipPanel::instance->OpenPanel(); },
       [] { return VipPanel::instance->RewardMoney().Purge() * VipPanel::kPlainRewardShare; },
       [] { return VipPanel::instance->RewardMoney().Purge(); }, "vipWatchButton", "vipClaimButton",
       [] { VipPanel::instance->ClaimClick(); }, [] { VipPanel::instance->CollectClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offer);
    WaitForRewarded();
    c.open();
    Run("advance 2.1");  // every plain choice is shown by now
    const double advertised = c.advertised();
    ASSERT_GT(advertised, 0.0);
    // Amounts count up over a while; what is owed counts at once, before any stick is laid.
    double before = gm.MoneyWithOwed().Purge();
    Run(std::string("press ") + c.watchButton);
    ASSERT_EQ(Ads()["showing"], "rewarded");
    EXPECT_NE(automation.Execute(std::string("press ") + c.plainButton).find("error"), std::string::npos)
        << "the plain choice is under the advertisement";
    Run("ad complete");
    EXPECT_NEAR(gm.MoneyWithOwed().Purge() - before, advertised, 1e-9 * advertised);
    EXPECT_TRUE(gui.IsStackEmpty());

    c.open();
    Run("advance 2.1");
    const double plain = c.plain();
    before = gm.MoneyWithOwed().Purge();
    c.takePlain();
    c.takeAdvertised();
    EXPECT_NEAR(gm.MoneyWithOwed().Purge() - before, plain, 1e-9 * plain);
    EXPECT_TRUE(gui.IsStackEmpty());
  }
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

  // The visitor's gift: its panel says the advertisement was closed early, and the plain claim
  // still takes the gift.
  WaitForRewarded();
  VipPanel& visitor = *VipPanel::instance;
  visitor.OpenPanel();
  Run("press vipWatchButton");
  Run("ad skip");
  EXPECT_EQ(visitor.giftText->text, VipPanel::kClosedEarlyText);
  const double plain = visitor.RewardMoney().Purge() * VipPanel::kPlainRewardShare;
  const double money = GameManager::Instance->MoneyWithOwed().Purge();
  Run("press vipClaimButton");
  EXPECT_NEAR(GameManager::Instance->MoneyWithOwed().Purge() - money, plain, 1e-9 * plain);
  visitor.OpenPanel();
  EXPECT_EQ(visitor.giftText->text, VipPanel::kGiftText) << "a new visit, a new gift";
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
