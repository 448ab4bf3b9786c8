/*
 * Drives a game manager's three upgrade tracks (profit, speed and hiring) and checks what a
 * purchase changes: money, price, divisor, level and the count of money events. A paid upgrade
 * charges the current price and then sets the next one from the current earning, a numerator and a
 * slowly shrinking divisor; an upgrade for an advertisement leaves price and divisor alone. The
 * numerators are parsed from comma-separated text, picked by track level, with a fallback when a
 * list holds nothing usable. Calls within a test build on one another, so their order matters. The
 * later tests set fields by hand to reach limits and ties quickly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "economy_fixture.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

using P = MoneyPrefix;
using testing::EconomyTest;
using testing::FakeRoster;

// TEST_F needs a class named like the suite; all state and setup come from EconomyTest.
class GameManagerUpgrades : public EconomyTest {};

TEST_F(GameManagerUpgrades, WorkedExampleFromANewGame) {
  // Each track starts at a price of 500, so 1000 pays for exactly the first two purchases and the
  // third one goes into debt.
  gm->totalMoney = Money(1000.0);
  gm->UpdateEmployeeEarning();
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 500.0);  // charged the starting price
  EXPECT_FLOAT_EQ(gm->timeToUpdateEarningFactor, 29.9f);
  // Profit shrinks its divisor before pricing: 60 / 29.9 = 2.00669, where the unshrunk 30 would
  // give 2.
  EXPECT_NEAR(gm->LastMultiplyFactor(), 2.00669f, 1e-5f);
  // The price uses the earning from before the raise: 500 * 60 / 29.9 = 1003.34. With the raised
  // 520 it would be 1043.48, so swapping those two steps breaks this line.
  EXPECT_NEAR(gm->currentEarningUpgradePrice.Purge(), 1003.34, 0.01);
  EXPECT_EQ(gm->currentEarningUpgradePrice.ToString(), "1.0K");
  EXPECT_DOUBLE_EQ(gm->currentEarningAmount.Purge(), 520.0);
  EXPECT_EQ(gm->earningIndex, 2);
  EXPECT_EQ(moneyEvents, 1);

  // Speed prices with the divisor before it shrinks, from the raised base earning.
  gm->UpdateEmployeeSpeed();
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 0.0);
  // 520 * 30 / 30 = 520; dividing by the already shrunk 29.9 would give 521.74. The order is thus
  // the reverse of the profit track's.
  EXPECT_DOUBLE_EQ(gm->currentSpeedUpgradePrice.Purge(), 520.0);
  EXPECT_FLOAT_EQ(gm->timeToUpdateSpeedFactor, 29.9f);
  EXPECT_EQ(gm->speedIndex, 2);
  EXPECT_FLOAT_EQ(gm->currentSpeed, 2.1f);
  EXPECT_EQ(moneyEvents, 2);

  // Hiring: the default list numerator 150, the divisor before shrinking; no money event.
  gm->UpdateEmployeeCount();
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), -500.0);  // the buttons refuse this; the upgrade does not
  // This comes to 2600, again from the raised earning of 520.
  EXPECT_DOUBLE_EQ(gm->currentEmployeeCountPrice.Purge(), 520.0 * 150.0 / 30.0);
  EXPECT_EQ(gm->countIndex, 2);
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 2);
  EXPECT_EQ(moneyEvents, 2);
}

TEST_F(GameManagerUpgrades, FortyFirstSpeedUpgradeIsSoldAndTheNextOnlySetsTheFlag) {
  gm->totalMoney = Money(1.0, P::zz);
  // Speed starts at 2 and gains 0.1 each time, so forty upgrades make 6 on paper. The float sum
  // stops just short of it, which is why one more upgrade is still sold.
  for (int i = 0; i < 40; ++i) gm->UpdateEmployeeSpeed();
  EXPECT_LT(gm->employeeSpeed, 6.0f);  // 32-bit float sums fall short of 6
  EXPECT_FLOAT_EQ(gm->employeeSpeed, 5.9999962f);
  EXPECT_FALSE(gm->isSpeedMax);

  gm->UpdateEmployeeSpeed();
  EXPECT_FLOAT_EQ(gm->employeeSpeed, 6.0999961f);
  EXPECT_EQ(gm->speedIndex, 42);
  EXPECT_FALSE(gm->isSpeedMax);  // the upgrade that passes the maximum does not set it

  // These snapshots show that the call which only sets the flag charges nothing, reprices nothing
  // and raises no money event.
  const Money before = gm->totalMoney;
  const Money price = gm->currentSpeedUpgradePrice;
  const int events = moneyEvents;
  gm->UpdateEmployeeSpeed();
  EXPECT_TRUE(gm->isSpeedMax);
  EXPECT_EQ(gm->totalMoney.Purge(), before.Purge());
  EXPECT_EQ(gm->currentSpeedUpgradePrice.Purge(), price.Purge());
  EXPECT_EQ(gm->speedIndex, 42);
  EXPECT_EQ(moneyEvents, events);

  // The advertisement path respects the flag as well: neither speed nor level moves.
  gm->UpdateEmployeeSpeedWithAd();
  EXPECT_FLOAT_EQ(gm->employeeSpeed, 6.0999961f);
  EXPECT_EQ(gm->speedIndex, 42);
}

TEST_F(GameManagerUpgrades, HiringStopsAtTheRosterCap) {
  // Current keeps the address of this local, so the roster has to outlive the upgrade calls below.
  FakeRoster roster;
  roster.max = 3;
  EconomyRoster::Current = &roster;

  gm->UpdateEmployeeCount();
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 2);
  EXPECT_FALSE(gm->isEmployeeCountMax);
  // One below the cap: the last worker comes and the track is full in the same call.
  gm->UpdateEmployeeCount();
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 3);
  EXPECT_TRUE(gm->isEmployeeCountMax);
  // The game starts with one worker already counted, so a total of three means only two spawns.
  EXPECT_EQ(roster.spawned, 2);

  const double total = gm->totalMoney.Purge();
  const double price = gm->currentEmployeeCountPrice.Purge();
  // With the track full, both the paid and the free path must leave every value as it was. Exact
  // equality is fine for the money, since no arithmetic should touch it.
  gm->UpdateEmployeeCount();
  gm->UpdateEmployeeCountWithAd();
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 3);
  EXPECT_EQ(roster.spawned, 2);
  EXPECT_EQ(gm->countIndex, 3);
  EXPECT_EQ(gm->totalMoney.Purge(), total);
  EXPECT_EQ(gm->currentEmployeeCountPrice.Purge(), price);

  // For an advertisement the last worker also fills the track at once.
  roster.max = 4;
  // The cap is raised directly on the fake, so the flag set by the earlier hire has to be cleared
  // by hand before another hire can go through.
  gm->isEmployeeCountMax = false;
  gm->UpdateEmployeeCountWithAd();
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 4);
  EXPECT_TRUE(gm->isEmployeeCountMax);
  EXPECT_EQ(roster.spawned, 3);
  EXPECT_EQ(gm->currentEmployeeCountPrice.Purge(), price);  // free upgrades keep the price
}

TEST_F(GameManagerUpgrades, HiringWithoutARosterCountsTheWorkersForLater) {
  // With no roster there is no cap to compare with, so the total goes from 1 to 3 and the track
  // does not become full.
  gm->UpdateEmployeeCount();
  gm->UpdateEmployeeCountWithAd();
  EXPECT_EQ(gm->TotalEmployeesUnlocked(), 3);
  EXPECT_EQ(gm->countIndex, 3);
  EXPECT_FALSE(gm->isEmployeeCountMax);
}

TEST_F(GameManagerUpgrades, AdvertisementUpgradesKeepThePriceButRaiseTheNextOne) {
  // The free upgrades still raise earning, speed and level. Those feed the next paid price,
  // although the price on offer stays at 500.
  gm->UpdateEmployeeEarningWithAd();
  gm->UpdateEmployeeSpeedWithAd();
  EXPECT_DOUBLE_EQ(gm->currentEarningUpgradePrice.Purge(), 500.0);
  EXPECT_DOUBLE_EQ(gm->currentSpeedUpgradePrice.Purge(), 500.0);
  EXPECT_FLOAT_EQ(gm->timeToUpdateEarningFactor, 30.0f);
  EXPECT_FLOAT_EQ(gm->timeToUpdateSpeedFactor, 30.0f);
  EXPECT_DOUBLE_EQ(gm->currentEarningAmount.Purge(), 520.0);
  EXPECT_EQ(gm->earningIndex, 2);
  EXPECT_EQ(gm->speedIndex, 2);
  EXPECT_FLOAT_EQ(gm->currentSpeed, 2.1f);
  EXPECT_EQ(moneyEvents, 0);

  // The next paid profit upgrade: level 2, base 520, numerator 60 over the shrunk 29.9.
  gm->totalMoney = Money(500.0);
  gm->UpdateEmployeeEarning();
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 0.0);
  // About 2086.96. The factor 2 is the level before this purchase, reached through the free
  // upgrade.
  EXPECT_NEAR(gm->currentEarningUpgradePrice.Purge(), 520.0 * 2 * 60 / 29.9, 0.01);
}

TEST_F(GameManagerUpgrades, DivisorsStopShrinkingAtTheMinimum) {
  using Upgrade = std::function<void(GameManager&)>;
  using Divisor = float GameManager::*;
  // Pairs each track's upgrade call with a pointer to the divisor it shrinks, so one loop can
  // check the same rule on all three.
  const struct Track {
    const char* name;
    Upgrade upgrade;
    Divisor divisor;
  } tracks[] = {
      {"profit", [](GameManager& g) { g.UpdateEmployeeEarning(); }, &GameManager::timeToUpdateEarningFactor},
      {"speed", [](GameManager& g) { g.UpdateEmployeeSpeed(); }, &GameManager::timeToUpdateSpeedFactor},
      {"hire", [](GameManager& g) { g.UpdateEmployeeCount(); }, &GameManager::timeToUpdateCountFactor},
  };
  // The divisor shrinks by 0.1 only while it is above 2. From 2.05 one step therefore lands below
  // the minimum, at 1.95, and is not pulled back up to 2.
  const struct {
    float start;
    int presses;
    float expected;
  } cases[] = {
      {30.0f, 1, 29.9f},
      {2.05f, 1, 1.95f},
      {2.05f, 5, 1.95f},  // below the minimum now: stays
      {2.0f, 3, 2.0f},    // at the minimum: never shrinks
  };
  for (const Track& track : tracks) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(track.name) + " from " + std::to_string(c.start));
      gm->*track.divisor = c.start;
      // The cases add up to ten presses per track, which takes speed only from 2 to about 3, well
      // short of the point where its upgrades stop.
      for (int i = 0; i < c.presses; ++i) track.upgrade(*gm);
      EXPECT_FLOAT_EQ(gm->*track.divisor, c.expected);
    }
  }
}

TEST_F(GameManagerUpgrades, NumeratorFollowsTheTrackLevelWithinItsList) {
  Preferences& prefs = Preferences::Instance();
  const struct {
    // Level 1 takes the first entry, so level 7 takes the seventh, 60. Level 0 is treated like 1,
    // and levels past the end keep the last entry, 90.
    int level;
    int speed;
  } cases[] = {{0, 30}, {1, 30}, {2, 30}, {3, 40}, {7, 60}, {10, 90}, {11, 90}, {500, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    gm->speedIndex = c.level;
    gm->earningIndex = c.level;
    gm->countIndex = c.level;
    gm->SetSpeedUpgradeTime();
    gm->SetProfitUpgradeTime();
    gm->SetHireUpgradeTime();
    EXPECT_EQ(prefs.upgrade_time_seconds_speed, c.speed);
    EXPECT_EQ(prefs.upgrade_time_seconds_profit, 60);
    EXPECT_EQ(prefs.upgrade_time_seconds_hiring, 150);
  }
}

TEST_F(GameManagerUpgrades, UnusableListsFallBackPerTrack) {
  Preferences& prefs = Preferences::Instance();
  prefs.upgrade_time_profit_string = "";
  prefs.upgrade_time_speed_string = "fast,slow";
  prefs.upgrade_time_hire_string = "1.5";
  // Earlier messages are dropped so that the check below can only match one logged by this read.
  Log::Clear();
  // The setters work from the parsed lists, so a changed string has to be read again before they
  // run.
  gm->ReadUpgradeTimeLists();
  gm->SetProfitUpgradeTime();
  gm->SetSpeedUpgradeTime();
  gm->SetHireUpgradeTime();
  EXPECT_EQ(prefs.upgrade_time_seconds_profit, 60);
  // At level 1 the default speed list would give 30 and the hiring list 150, so 90 and 120 can
  // only be the fallbacks.
  EXPECT_EQ(prefs.upgrade_time_seconds_speed, 90);
  EXPECT_EQ(prefs.upgrade_time_seconds_hiring, 120);
  EXPECT_TRUE(Log::Contains("upgrade_time_speed_string: \"slow\""));

  // Zero and negative times would make upgrades free or pay for buying them: the fallback.
  prefs.upgrade_time_profit_string = "0,-40";
  gm->ReadUpgradeTimeLists();
  gm->SetProfitUpgradeTime();
  EXPECT_EQ(prefs.upgrade_time_seconds_profit, 60);
}

// Bad entries are skipped one by one and the good ones around them keep their order. A fraction
// such as 2.5 is dropped whole, not cut down to 2.
TEST(GameManagerParse, UpgradeTimeListsKeepOnlyPositiveWholeNumbers) {
  const struct {
    const char* text;
    std::vector<int> expected;
  } cases[] = {
      {"30,30,40,40,50,50,60,70,80,90", {30, 30, 40, 40, 50, 50, 60, 70, 80, 90}},
      {"150", {150}},
      {" 45 , 2.5,70 ", {45, 70}},
      {"60,,x,80,", {60, 80}},
      {"99999999999,12", {12}},  // past the int range
      {"-5,7", {7}},  // a negative time would pay for buying, zero make it free
      {"0,0,9", {9}},
      {"", {}},
      {"abc", {}},
  };
  std::vector<int> parsed = {1, 2, 3};  // reused: cleared first
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    GameManager::ParseUpgradeTimes(c.text, "list", parsed);
    EXPECT_EQ(parsed, c.expected);
  }
}

TEST_F(GameManagerUpgrades, CostliestUpgradeWithTiesToHireThenSpeed) {
  // The result is 0 for hiring, 1 for speed, 2 for profit and 3 for none. Profit has no column for
  // being full because only the other two tracks can run out.
  const struct {
    Money hire, speed, profit;
    bool hireFull, speedFull;
    int expected;
  } cases[] = {
      {Money(500.0), Money(500.0), Money(500.0), false, false, 0},
      {Money(500.0), Money(500.0), Money(500.0), true, false, 1},
      {Money(500.0), Money(500.0), Money(500.0), true, true, 2},
      {Money(900.0), Money(500.0), Money(500.0), false, false, 0},
      {Money(500.0), Money(900.0), Money(500.0), false, false, 1},
      {Money(500.0), Money(500.0), Money(900.0), false, false, 2},
      {Money(500.0), Money(900.0), Money(900.0), false, false, 1},
      {Money(900.0), Money(500.0), Money(900.0), false, false, 0},
      {Money(500.0), Money(900.0), Money(600.0), false, true, 2},  // an exhausted track counts as zero
      {Money(1.0, P::K), Money(999.0), Money(999.0), false, false, 0},
      {Money(2.0, P::M), Money(3.0, P::B), Money(5.0, P::K), false, false, 1},
      {Money(-1.0), Money(-1.0), Money(-1.0), false, false, 3},  // nothing covers anything
  };
  for (const auto& c : cases) {
    // Amounts are compared by full value, not by mantissa: 1.0K beats 999, and 3B beats 2M and 5K
    // although 5 is the largest number written.
    SCOPED_TRACE(c.hire.ToString() + " " + c.speed.ToString() + " " + c.profit.ToString());
    gm->currentEmployeeCountPrice = c.hire;
    gm->currentSpeedUpgradePrice = c.speed;
    gm->currentEarningUpgradePrice = c.profit;
    gm->isEmployeeCountMax = c.hireFull;
    gm->isSpeedMax = c.speedFull;
    EXPECT_EQ(gm->UpgradeMaxPriceIndex(), c.expected);
    EXPECT_EQ(gm->UpgMaxIndex(), c.expected);
  }
}

TEST_F(GameManagerUpgrades, PricesOnOfferAndTheirAverage) {
  gm->currentEmployeeCountPrice = Money(1.5, P::K);
  gm->currentSpeedUpgradePrice = Money(3.0, P::K);
  gm->currentEarningUpgradePrice = Money(4.5, P::K);
  const Money average = gm->GetUpgradesAverage();
  // (1.5 + 3.0 + 4.5) / 3 = 3.0, and the result keeps the K step instead of being spelled out as
  // 3000.
  EXPECT_DOUBLE_EQ(average.value, 3.0);
  EXPECT_EQ(average.moneyPrefix, P::K);

  EXPECT_DOUBLE_EQ(gm->GetEmployeeCountPrice().Purge(), 1500.0);
  gm->isEmployeeCountMax = true;
  gm->isSpeedMax = true;
  // A full track offers a price of zero through its getter, while the stored price stays
  // untouched.
  EXPECT_DOUBLE_EQ(gm->GetEmployeeCountPrice().Purge(), 0.0);
  EXPECT_DOUBLE_EQ(gm->GetEmployeeSpeedPrice().Purge(), 0.0);
  // The average is of the prices themselves, exhausted or not.
  EXPECT_DOUBLE_EQ(gm->GetUpgradesAverage().Purge(), 3000.0);
}

}  // namespace
}  // namespace kindling
