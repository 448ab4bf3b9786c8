#include <gtest/gtest.h>

#include <functional>

#include "screen_fixture.hpp"

namespace kindling::testing {
namespace {

using UpgradeScreen = ScreenTest;

TEST_F(UpgradeScreen, ShowsMoneyAndPricesAndPressesOnlyWhatIsAffordable) {
  SetMoney(1500);
  EXPECT_EQ(gui->totalMoney->text, "1.5K");
  EXPECT_EQ(gui->farmerEarningPrice->text, gm->currentEarningUpgradePrice.ToString());
  EXPECT_EQ(gui->farmerEarningLevelText->text, "lvl. 1");
  EXPECT_TRUE(gui->farmerEarningButton->interactable);

  EXPECT_FALSE(gui->farmerEarningLock->IsOn());

  SetMoney(10);
  EXPECT_FALSE(gui->farmerEarningButton->interactable);
  EXPECT_FALSE(gui->farmerSpeedButton->interactable);
  EXPECT_FALSE(gui->farmerCountButton->interactable);
  // Too dear shows by a padlock as well as by the grey.
  EXPECT_TRUE(gui->farmerEarningLock->IsOn());
  EXPECT_TRUE(gui->farmerCountLock->IsOn());

  // A negative total is shown, and kept, as zero.
  SetMoney(-5);
  EXPECT_EQ(gui->totalMoney->text, "0");
  EXPECT_EQ(gm->totalMoney.value, 0.0);
}

TEST_F(UpgradeScreen, PressWithoutMoneyOnlyPopsTheButton) {
  SetMoney(10);
  const Money price = gm->currentEarningUpgradePrice;
  const std::string label = gui->farmerEarningPrice->text;
  Transform& t = gui->farmerEarningButton->Object().transform;

  gui->UpdateFarmerEarning();
  Seconds(0.1);
  EXPECT_GT(t.LocalScale().x, 1.0f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);

  EXPECT_EQ(gm->earningIndex, 1);
  EXPECT_EQ(gm->totalMoney.ToString(), "10");
  EXPECT_EQ(gm->currentEarningUpgradePrice.ToString(), price.ToString());
  EXPECT_EQ(gui->farmerEarningPrice->text, label);
  EXPECT_TRUE(links.upgradeEvents.empty());
}

TEST_F(UpgradeScreen, PaidPressBuysAStepAndRelabels) {
  SetMoney(1e9);
  gui->UpdateFarmerEarning();
  EXPECT_EQ(gm->earningIndex, 2);
  EXPECT_EQ(gui->farmerEarningLevelText->text, "lvl. 2");
  EXPECT_EQ(gui->farmerEarningPrice->text, gm->currentEarningUpgradePrice.ToString());
  EXPECT_EQ(gui->totalMoney->text, gm->totalMoney.ToString());
}

// The event goes out for the steps 1, 6, 11, ... of each track, by the step before the purchase,
// for paid and advertised steps alike.
TEST_F(UpgradeScreen, UpgradeEventForEveryFifthStepFromTheFirst) {
  roster.max = 100;
  struct Track {
    void (GamePlayGui::*press)();
    const char* prefix;
  };
  const Track tracks[] = {
      {&GamePlayGui::UpdateFarmerEarning, "earning_upgrade_"},
      {&GamePlayGui::UpdateEmployeeSpeed, "speed_upgrade_"},
      {&GamePlayGui::UpdateEmployeeCount, "hire_upgrade_"},
      {&GamePlayGui::UpdateEmployeeEarningWithAd, "earning_upgrade_"},
  };
  for (const Track& track : tracks) {
    SCOPED_TRACE(track.prefix);
    links.upgradeEvents.clear();
    gm->earningIndex = gm->speedIndex = gm->countIndex = 1;
    for (int i = 0; i < 12; ++i) {
      gm->totalMoney = Money(1e30);
      // Not (gui->*track.press)(): GCC 12's vptr check reads the fixture from an unset
      // register in that call's non-virtual branch and calls the press on garbage.
      std::invoke(track.press, gui);
    }
    const std::string p = track.prefix;
    EXPECT_EQ(links.upgradeEvents, (std::vector<std::string>{p + "1", p + "6", p + "11"}));
  }
}

TEST_F(UpgradeScreen, HireAtTheCapReadsMaxAfterThePurchaseAndMAXAfterARefresh) {
  roster.max = 2;
  SetMoney(1e12);
  gui->UpdateEmployeeCount();
  ASSERT_TRUE(gm->isEmployeeCountMax);
  EXPECT_EQ(gui->farmerCountPriceText->text, "Max");
  EXPECT_FALSE(gui->farmerCountButton->interactable);
  EXPECT_EQ(tutorial.hireHidden, 1);

  gui->UpdateTabUi();
  EXPECT_EQ(gui->farmerCountPriceText->text, "MAX");
  // Bought up is said by its word, not a padlock, whatever the money.
  SetMoney(0);
  EXPECT_FALSE(gui->farmerCountLock->IsOn());
}

TEST_F(UpgradeScreen, HireHintOnEveryRefreshWhileTheFirstHireIsAffordable) {
  tutorial.hireHints = 0;
  SetMoney(1e6);
  SetMoney(2e6);
  EXPECT_EQ(tutorial.hireHints, 2);
  gm->countIndex = 2;
  SetMoney(3e6);
  EXPECT_EQ(tutorial.hireHints, 2);
}

// A hint up before the crew filled (a hire by advertisement) goes once hiring is at its maximum.
TEST_F(UpgradeScreen, RefreshAtTheHiringMaximumTakesTheHireHintDown) {
  SetMoney(1e6);
  EXPECT_EQ(tutorial.hiringMaxed, 0);
  gm->isEmployeeCountMax = true;
  SetMoney(2e6);
  EXPECT_GE(tutorial.hiringMaxed, 1);
}

class UpgradeEffects : public ScreenTest, public ::testing::WithParamInterface<int> {};

// The burst restarts with every purchase and goes 0.75 s after the last one; tags show only
// while affordable. None of it shows unless new_ui_effects is 1.
TEST_P(UpgradeEffects, BurstStaysUntilThreeQuartersOfASecondAfterTheLastPurchase) {
  const bool effects = GetParam() == 1;
  Preferences::Instance().new_ui_effects = GetParam();
  SetMoney(1e12);
  EXPECT_EQ(Shown(gui->workerEarningUpGradeTag), effects);

  gui->UpdateFarmerEarning();
  Seconds(0.5);
  gm->totalMoney = Money(1e12);
  gui->UpdateFarmerEarning();
  Seconds(0.5);
  EXPECT_EQ(Shown(gui->workerEarningParticle), effects);  // 1 s after the first, 0.5 s after the last
  Seconds(0.35);
  EXPECT_FALSE(Shown(gui->workerEarningParticle));

  SetMoney(0);
  EXPECT_FALSE(Shown(gui->workerEarningUpGradeTag));
  gm->totalMoney = Money(1e12);
  gui->UpdateEmployeeCount();
  EXPECT_EQ(gm->isHiring, effects);
}

INSTANTIATE_TEST_SUITE_P(NewUiEffects, UpgradeEffects, ::testing::Values(0, 1));

class RvOffer : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (RewardButton* offer : gui->upgradeRvButtons) offer->rvLoaded = true;
    gm->currentLevel = 2;
  }
  int ShownOffers() const {
    int n = 0;
    for (RewardButton* offer : gui->upgradeRvButtons) n += offer->Object().IsOn() ? 1 : 0;
    return n;
  }
};

TEST_F(RvOffer, MostExpensiveUpgradeOfferedTwoSecondsAfterNothingIsAffordable) {
  gm->currentEmployeeCountPrice = Money(5000.0);  // hire is the costliest
  SetMoney(0);
  Seconds(1.9);
  EXPECT_EQ(ShownOffers(), 0);
  Seconds(0.2);
  EXPECT_EQ(ShownOffers(), 1);
  EXPECT_TRUE(gui->upgradeRvButtons[0]->Object().IsOn());

  // Money for any upgrade withdraws it.
  SetMoney(1e6);
  EXPECT_EQ(ShownOffers(), 0);
  EXPECT_FALSE(gui->IsRvButtonActive());
}

TEST_F(RvOffer, MoneyWithinTheTwoSecondsDropsTheOffer) {
  SetMoney(0);
  Seconds(1.0);
  SetMoney(1e6);
  Seconds(1.5);
  EXPECT_EQ(ShownOffers(), 0);

  // Withdrawn and made again inside the wait: only the new offer comes up, once.
  SetMoney(0);
  Seconds(1.0);
  SetMoney(1e6);
  SetMoney(0);
  Seconds(1.5);
  EXPECT_EQ(ShownOffers(), 0);
  Seconds(0.6);
  EXPECT_EQ(ShownOffers(), 1);
}

TEST_F(RvOffer, NeverOfferedAtPlayerLevelOneOrWithoutAnAdvertisement) {
  gm->currentLevel = 1;
  SetMoney(0);
  Seconds(3);
  EXPECT_EQ(ShownOffers(), 0);

  gm->currentLevel = 2;
  for (RewardButton* offer : gui->upgradeRvButtons) offer->rvLoaded = false;
  SetMoney(1);
  Seconds(3);
  EXPECT_EQ(ShownOffers(), 0);

  Preferences::Instance().is_upgrade_button_rv = 0;
  for (RewardButton* offer : gui->upgradeRvButtons) offer->rvLoaded = true;
  SetMoney(2);
  Seconds(3);
  EXPECT_EQ(ShownOffers(), 0);
}

TEST_F(UpgradeScreen, AdUpgradeTakesAStepForFree) {
  SetMoney(0);
  const std::string price = gm->currentSpeedUpgradePrice.ToString();
  gui->UpdateEmployeeSpeedWithAd();
  EXPECT_EQ(gm->speedIndex, 2);
  EXPECT_EQ(gui->farmerSpeedLevelText->text, "lvl. 2");
  EXPECT_EQ(gui->farmerSpeedPriceText->text, price);
  EXPECT_EQ(gm->totalMoney.ToString(), "0");
}

}  // namespace
}  // namespace kindling::testing
