/*
 * Exercises the game manager's money, gems and speed factors, stepping frames by hand. Stick
 * earnings are credited at once, while larger rewards and gems wait for a delay and then climb in
 * small steps. Because both kinds change the same totals, many tests mix them with purchases and
 * spending to show that a running count-up adds its share and never overwrites what happened
 * meanwhile. Switching the object off settles whatever is still owed.
 */
#include <gtest/gtest.h>

#include "economy_fixture.hpp"
#include "platform/app/automation.hpp"

namespace kindling {
namespace {

using P = MoneyPrefix;
using testing::EconomyTest;
using testing::FakeBoosters;
using testing::FakeScreen;

class GameManagerEconomy : public EconomyTest {
 protected:
  // The money count-up waits 1 s and runs 1 s; the gem count-up waits 0.75 s and runs 1.5 s.
  static constexpr int kMoneyCountUpFrames = 2 * 60 + 2;
  // 0.75 s + 1.5 s = 2.25 s, which is 135 frames at 60 per second, plus two spare frames for
  // rounding in the summed frame times.
  static constexpr int kGemCountUpFrames = 135 + 2;
  // Read from the manager's own description, so the tests need no access to its slots.
  int RunningCountUps() const {
    nlohmann::json out;
    gm->Describe(out);
    return out["runningCountUps"].get<int>();
  }
};

TEST_F(GameManagerEconomy, EachStickPaysTheBaseEarningTimesEveryFactor) {
  FakeBoosters boosters;
  EconomyBoosters::Current = &boosters;
  // The reward is 500 × permanent × prestige, times 4 while golden: row four gives 500 × 1 × 3 × 4
  // = 6000. The last row repeats the second to show that neither the golden nor the prestige
  // factor lingers.
  const struct {
    int permanent;
    bool golden;
    int prestige;
    double reward;
  } cases[] = {
      {1, false, 1, 500}, {2, false, 1, 1000}, {2, true, 1, 4000}, {1, true, 3, 6000}, {2, false, 1, 1000},
  };
  double total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reward);
    gm->permanentEarningFactor = c.permanent;
    gm->SetPrestigeEarningFactor(c.prestige);
    boosters.golden = c.golden;
    const int events = moneyEvents;
    gm->UpdateMoney();
    total += c.reward;
    EXPECT_DOUBLE_EQ(gm->RewardMoney().Purge(), c.reward);
    EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), total);
    EXPECT_EQ(gm->GoldenWaterEarningFactor(), c.golden ? 4 : 1);
    EXPECT_EQ(moneyEvents, events + 1);
    EXPECT_EQ(wellEvents, moneyEvents);
  }

  EconomyBoosters::Current = nullptr;  // no booster manager: no golden sticks
  gm->permanentEarningFactor = 1;
  gm->SetPrestigeEarningFactor(1);
  gm->UpdateMoney();
  EXPECT_DOUBLE_EQ(gm->RewardMoney().Purge(), 500.0);
}

TEST_F(GameManagerEconomy, RewardCountsUpToTheExactSumAndKeepsWhatLandsMeanwhile) {
  FakeScreen screen;
  EconomyScreen::Current = &screen;
  const struct {
    const char* name;
    Money start;
    Money reward;
    int sticksMeanwhile;  // 500 each, one every few frames during the count-up
    bool buySpeedMeanwhile;
  } cases[] = {
      {"billions, nothing else", Money(4.5, P::B), Money(2.5, P::B), 0, false},
      {"past the int range", Money(2.1, P::B), Money(3.7, P::T), 0, false},
      {"sticks landing", Money(4.5, P::B), Money(2.5, P::B), 12, false},
      {"sticks and a purchase", Money(6.0, P::B), Money(750.0, P::M), 12, true},
      {"small", Money(0.0), Money(1200.0), 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gm->totalMoney = c.start;
    const int events = moneyEvents;
    const int coins = screen.coins;
    double expected = c.start.Purge() + c.reward.Purge();

    gm->UpdateMoney(c.reward);
    EXPECT_EQ(moneyEvents, events + 1);  // raised at once
    EXPECT_EQ(screen.coins, coins + 1);
    EXPECT_EQ(gm->totalMoney.Purge(), c.start.Purge());  // nothing before the delay

    int sticks = 0;
    for (int frame = 0; frame < kMoneyCountUpFrames; ++frame) {
      Frames(1);
      // One stick every ninth frame puts twelve of them on frames 0 to 99, so they land both
      // during the delay and during the climb.
      if (frame % 9 == 0 && sticks < c.sticksMeanwhile) {
        gm->UpdateMoney();
        expected += 500.0;
        ++sticks;
      }
      if (c.buySpeedMeanwhile && frame == 80) {
        // The price is taken before buying, so that the sum holds what was paid and not a price
        // set by the purchase.
        expected -= gm->currentSpeedUpgradePrice.Purge();
        gm->UpdateEmployeeSpeed();
      }
    }
    EXPECT_EQ(RunningCountUps(), 0);
    // An undisturbed count-up must end on exactly the value that adding the two amounts gives.
    // With other changes in between, rounding depends on the order of additions, so a small error
    // is allowed: about 0.007 on a total of 7e9.
    if (c.sticksMeanwhile == 0 && !c.buySpeedMeanwhile) {
      EXPECT_EQ(gm->totalMoney.Purge(), (c.start + c.reward).Purge());
    } else {
      EXPECT_NEAR(gm->totalMoney.Purge(), expected, expected * 1e-12 + 1e-6);
    }
    EXPECT_GT(moneyEvents, events + 50);  // a money event for every step
  }
}

TEST_F(GameManagerEconomy, CountUpClimbsLinearlyAfterItsDelay) {
  gm->totalMoney = Money(1.0, P::B);
  gm->CoinsAddAmount(Money(600.0, P::M), 0.5f);
  Frames(30);
  EXPECT_EQ(gm->totalMoney.Purge(), 1e9);
  Frames(30);  // half of the second after the delay
  // 30 frames use up the half-second delay and 30 more cover half of the climb: 1e9 + 0.3e9. The
  // tolerance is one frame's step, 0.6e9 / 60 = 1e7, with one percent to spare.
  EXPECT_NEAR(gm->totalMoney.Purge(), 1.3e9, 0.6e9 / 60 * 1.01);
  Frames(32);
  EXPECT_EQ(gm->totalMoney.Purge(), (Money(1.0, P::B) + Money(600.0, P::M)).Purge());
}

TEST_F(GameManagerEconomy, OverlappingCountUpsAllArrive) {
  gm->totalMoney = Money(1.0, P::B);
  for (int i = 0; i < 3; ++i) {
    gm->UpdateMoney(Money(1.0, P::M));
    // The three rewards start at frames 0, 20 and 40, so their one-second climbs overlap.
    Frames(20);
  }
  Frames(kMoneyCountUpFrames);
  EXPECT_NEAR(gm->totalMoney.Purge(), 1.003e9, 1e-3);

  // More at once than there are slots: the rest is paid at once, nothing is dropped.
  gm->totalMoney = Money();
  // Three rewards more than there are slots, so 3 × 100 is credited immediately and the others
  // arrive through their count-ups.
  for (std::size_t i = 0; i < GameManager::kCountUpSlots + 3; ++i) gm->UpdateMoney(Money(100.0));
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 300.0);
  Frames(kMoneyCountUpFrames);
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 100.0 * (GameManager::kCountUpSlots + 3));
}

TEST_F(GameManagerEconomy, SwitchingOffPaysWhatCountUpsStillOwe) {
  gm->totalMoney = Money(5.0, P::B);
  gm->totalDiamonds = 10;
  gm->UpdateMoney(Money(2.0, P::B));
  gm->UpdateDiamonds(40);
  // 1.5 s is the one-second delay plus half of the money's climb, and also 0.75 s plus half of the
  // gems' 1.5 s.
  Frames(90);  // both are half way
  EXPECT_GT(gm->totalMoney.Purge(), 5e9);
  EXPECT_LT(gm->totalMoney.Purge(), 7e9);
  EXPECT_GT(gm->totalDiamonds, 10);
  EXPECT_LT(gm->totalDiamonds, 50);
  gm->UpdateMoney();

  gm->Object().SwitchOff();
  // 5e9 + 2e9 plus one stick of 500: the unpaid half of the reward is settled at once and the half
  // already credited is not paid twice.
  EXPECT_NEAR(gm->totalMoney.Purge(), 7e9 + 500, 1e-3);
  EXPECT_EQ(gm->totalDiamonds, 50);
  EXPECT_EQ(RunningCountUps(), 0);

  // Switched off, rewards are credited at once rather than lost.
  gm->UpdateMoney(Money(1.0, P::K));
  gm->UpdateDiamonds(5);
  EXPECT_NEAR(gm->totalMoney.Purge(), 7e9 + 1500, 1e-3);
  EXPECT_EQ(gm->totalDiamonds, 55);

  // Switching on again must not restart the settled count-ups, so both totals stay put for the
  // full length of one.
  gm->Object().SwitchOn();
  Frames(kMoneyCountUpFrames);
  EXPECT_NEAR(gm->totalMoney.Purge(), 7e9 + 1500, 1e-3);
  EXPECT_EQ(gm->totalDiamonds, 55);
}

TEST_F(GameManagerEconomy, GemsCountUpAndSpendingMeanwhileStaysSpent) {
  FakeScreen screen;
  EconomyScreen::Current = &screen;
  gm->totalDiamonds = 100;
  gm->UpdateDiamonds(30);
  EXPECT_EQ(screen.flyingGems, 1);
  Frames(45);
  EXPECT_EQ(gm->totalDiamonds, 100);  // 0.75 s delay
  Frames(45);
  EXPECT_GT(gm->totalDiamonds, 100);
  EXPECT_LT(gm->totalDiamonds, 130);
  // Spending half way through the climb gives 100 + 30 - 25 = 105. A count-up that wrote its own
  // running total would bring the 25 back.
  gm->DetectDiamonds(25);
  Frames(kGemCountUpFrames);
  EXPECT_EQ(gm->totalDiamonds, 105);
  EXPECT_GT(screen.gemRefreshes, 80);  // refreshed at every step
}

TEST_F(GameManagerEconomy, InstantMoneyAndSpendingGems) {
  FakeScreen screen;
  EconomyScreen::Current = &screen;
  gm->totalMoney = Money(2.0, P::B);
  gm->UpdateMoneyInstant(Money(500.0, P::M));
  EXPECT_DOUBLE_EQ(gm->totalMoney.Purge(), 2.5e9);
  EXPECT_EQ(moneyEvents, 1);
  gm->totalDiamonds = 12;
  // Spending the exact balance is allowed to reach zero, and the gem display is refreshed once,
  // without a count-up.
  gm->DetectDiamonds(12);
  EXPECT_EQ(gm->totalDiamonds, 0);
  EXPECT_EQ(screen.gemRefreshes, 1);
}

TEST_F(GameManagerEconomy, SpeedMultipliers) {
  FakeBoosters boosters;
  EconomyBoosters::Current = &boosters;

  gm->SetBooster(1.5f);  // tapping
  EXPECT_FLOAT_EQ(gm->currentSpeed, 3.0f);
  EXPECT_FLOAT_EQ(gm->tapSpeedBooster, 1.5f);

  gm->tempBoosterFactor = 2.0f;
  // The new factor replaces the tapped 1.5 instead of multiplying it: 2 × 3 × 2 = 12, where
  // keeping the tap would give 18.
  gm->UpdateBooster(3);
  EXPECT_TRUE(gm->isBoostEnable);
  EXPECT_FLOAT_EQ(gm->boostFactor, 3.0f);
  EXPECT_FLOAT_EQ(gm->currentSpeed, 12.0f);
  EXPECT_EQ(boosters.label, "x3");

  // While a shop booster runs, tapping changes nothing.
  gm->SetIsBoostEnable(true);
  gm->SetBooster(1.2f);
  EXPECT_FLOAT_EQ(gm->boostFactor, 3.0f);
  EXPECT_FLOAT_EQ(gm->tapSpeedBooster, 1.5f);

  // A speed upgrade under the temporary booster leaves its factor out until it is recomputed.
  gm->UpdateEmployeeSpeed();
  // The upgrade raises the base speed from 2.0 to 2.1, giving 2.1 × 3 = 6.3. UpdateTempBooster
  // then brings the factor of 2 back for 12.6.
  EXPECT_FLOAT_EQ(gm->currentSpeed, 2.1f * 3.0f);
  gm->UpdateTempBooster();
  EXPECT_FLOAT_EQ(gm->currentSpeed, 2.1f * 3.0f * 2.0f);
  gm->tempBoosterFactor = 1.0f;
  gm->UpdateTempBooster();
  EXPECT_FLOAT_EQ(gm->currentSpeed, 2.1f * 3.0f);
}

TEST_F(GameManagerEconomy, DescribesItselfWithAmountsInFull) {
  gm->totalMoney = Money(1.5, P::T);
  Automation automation(app, nullptr);
  // The argument narrows the dump to one manager, but the result is still keyed by its name.
  const nlohmann::json state = automation.State("GameManager")["GameManager"];
  EXPECT_EQ(state["totalMoney"], (nlohmann::json{{"value", 1.5}, {"moneyPrefix", 4}, {"text", "1.5T"}, {"full", 1.5e12}}));
  EXPECT_EQ(state["currentEarningUpgradePrice"]["text"], "500");
  EXPECT_EQ(state["earningIndex"], 1);
  EXPECT_EQ(state["_upgradeTimeSpeedArray"].size(), 10u);
  EXPECT_EQ(state["permanentEarningFactor"], 1);
}

TEST_F(GameManagerEconomy, OneSharedInstancePerScene) {
  EXPECT_EQ(GameManager::Instance, gm);
  SceneObject& second = app.scenes.Active()->CreateObject("GameManager copy");
  second.AddComponent<GameManager>();
  app.scenes.Active()->Awaken(second);
  EXPECT_TRUE(second.IsDestroyed());
  EXPECT_EQ(GameManager::Instance, gm);
  // Unloading the scene destroys the manager, which must clear the shared pointer or it would be
  // left dangling.
  app.scenes.UnloadAll();
  EXPECT_EQ(GameManager::Instance, nullptr);
}

}  // namespace
}  // namespace kindling
