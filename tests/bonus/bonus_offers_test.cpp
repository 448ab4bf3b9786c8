#include <string>

#include "bonus/earning_booster_timer.hpp"
#include "bonus/permanent_earning_bonus.hpp"
#include "booster_scene_fixture.hpp"
#include "core/data_manager.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/services/services_config.hpp"
#include "platform/widgets/text.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/reward_button.hpp"

namespace kindling::testing {
namespace {

using BonusOffers = BoosterScene;

// "for 5 min" pays 300 s of double earnings; while that runs "add 15 min" adds 900 s to what
// is left, and then nothing more is offered until it ends.
TEST_F(BonusOffers, ThePermanentBonusRunsFiveMinutesThenFifteenMore) {
  Start();
  PermanentEarningBonus& bonus = *PermanentEarningBonus::Instance;
  EXPECT_EQ(bonus.permanentBoosterTimer->text, "for 5 min");
  bonus.RewardedToUser();
  EXPECT_NEAR(bonus.timer->TimeLeft(), 300, 0.01);
  EXPECT_EQ(Game().permanentEarningFactor, 2);
  EXPECT_EQ(bonus.permanentBoosterTimer->text, "add 15 min");
  Advance(180);
  bonus.RewardedToUser();
  EXPECT_NEAR(bonus.timer->TimeLeft(), 1020, 1.0);
  EXPECT_EQ(DataManager::BoosterPermanentState(), 2);
  Advance(1021);
  EXPECT_EQ(Game().permanentEarningFactor, 1);
  EXPECT_FALSE(Game().IsEarningBoostEnable());
  EXPECT_EQ(DataManager::BoosterPermanentState(), 0);
  EXPECT_EQ(bonus.permanentBoosterTimer->text, "for 5 min");
}

// Ten minutes in the background during a five-minute bonus: it ends on return.
TEST_F(BonusOffers, TimeInTheBackgroundCountsForTheBonus) {
  Start();
  PermanentEarningBonus::Instance->RewardedToUser();
  Advance(10);
  Run("pause");
  Run("clock +600");
  Run("resume");
  Advance(0.1);
  EXPECT_EQ(Game().permanentEarningFactor, 1);
  // And a clock set back while away gives no time: the countdown stays where it was left.
  PermanentEarningBonus::Instance->RewardedToUser();
  Run("pause");
  Run("clock +-7200");
  Run("resume");
  EXPECT_NEAR(PermanentEarningBonus::Instance->timer->TimeLeft(), 300, 0.1);
}

// The timed offers come only while an advertisement is ready, the first no sooner than
// bonus_timed_frequency after the run's first level started, each for bonus_timed_loop.
TEST_F(BonusOffers, TimedOffersKeepTheirRhythm) {
  // The advertising network never has an advertisement to give.
  const ServicesConfig noFill = ServicesConfig::FromText(R"({"ads": {"house": {"fillRate": 0}}})");
  ServicesConfig::Current = &noFill;
  Start();
  ServicesConfig::Current = nullptr;
  GamePlayGui& gui = *GamePlayGui::instance;
  auto shown = [&] { return gui.superCloud->IsOn() || gui.goldenWater->IsOn() || gui.speedBoost->IsOn(); };
  Advance(80);
  EXPECT_FALSE(shown());  // no advertisement ready
  dynamic_cast<HouseAds&>(*AdService::Current).config.fillRate = 1.0f;  // now the network has one
  for (int i = 0; i < 100 && !gui.upgradeRvButtons[0]->rvLoaded; ++i) Advance(0.05);
  Advance(0.1);
  EXPECT_TRUE(shown());
  Advance(15.1);
  EXPECT_FALSE(shown());
  Advance(25);
  EXPECT_FALSE(shown());  // 45 s since the last one was shown
  Advance(5.1);
  EXPECT_TRUE(shown());
}

TEST_F(BonusOffers, NoTimedOfferWhenAllAreSwitchedOff) {
  Preferences& p = Preferences::Instance();
  p.bonus_golden = p.bonus_speed = p.bonus_super = 0;
  Start();
  GamePlayGui::instance->upgradeRvButtons[0]->rvLoaded = true;
  for (int i = 0; i < 20; ++i) {
    Advance(10);
    EXPECT_FALSE(GamePlayGui::instance->superCloud->IsOn() || GamePlayGui::instance->goldenWater->IsOn() ||
                 GamePlayGui::instance->speedBoost->IsOn());
  }
}

}  // namespace
}  // namespace kindling::testing
