#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "bonus/level_up_panel.hpp"
#include "bonus/level_up_services.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"
#include "platform/app/automation_hooks.hpp"
#include "platform/widgets/image.hpp"
#include "screen_fixture.hpp"

namespace kindling::testing {
namespace {

class LevelUp : public ScreenTest {
 protected:
  // The base SetUp builds the screen and sets gui and gm, so it has to run before the panel is
  // looked up.
  void SetUp() override {
    ScreenTest::SetUp();
    panel = gui->levelUpPanel->GetComponent<LevelUpPanel>();
    ASSERT_NE(panel, nullptr);
    // Upgrade prices whose average is 700: a bonus of 10 per point of the multiplier.
    gm->currentEmployeeCountPrice = Money(900.0);
    gm->currentSpeedUpgradePrice = Money(600.0);
    gm->currentEarningUpgradePrice = Money(600.0);
  }
  // The 0.2 s let the bar fill before the press. A failed ASSERT here returns from this helper
  // only, so the test that called it still runs on.
  void Open() {
    screen.hud->StartLevelFillBar(0.1f);
    Seconds(0.2);
    ASSERT_EQ(automation::PressButton(app, "levelButton"), automation::PressResult::Pressed);
  }
  double MoneyNow() const { return Money::Purge(gm->totalMoney); }
  const SceneObject* Top() const { return gui->UiStack().empty() ? nullptr : gui->UiStack().back(); }

  LevelUpPanel* panel = nullptr;
};

TEST(LevelUpBonus, AverageUpgradePriceOverSeventyTimesTheMultiplier) {
  struct Case {
    Money hire, speed, profit;
    int multiplier;
    double bonus;
  };
  const Case cases[] = {
      {Money(500.0), Money(500.0), Money(500.0), 25, 1500.0 / 3 / 70 * 25},
      {Money(900.0), Money(600.0), Money(600.0), 25, 250.0},
      // Prices of different sizes are added as full values.
      {Money(2.0e6), Money(90.0e3), Money(10.0e3), 25, 2.1e6 / 3 / 70 * 25},
      {Money(900.0), Money(600.0), Money(600.0), 0, 0.0},
  };
  for (const Case& c : cases) {
    // The tolerance grows with the bonus, and the added 1 keeps it above zero when the bonus is 0.
    // For the mixed sizes: 2.0e6 + 90e3 + 10e3 = 2.1e6, a third is 700000, over 70 is 10000, times
    // 25 is 250000.
    EXPECT_NEAR(Money::Purge(LevelUpPanel::LevelUpBonus(c.hire, c.speed, c.profit, c.multiplier)), c.bonus,
                1e-9 * (1 + c.bonus))
        << c.multiplier;
  }
}

TEST_F(LevelUp, LabelsShowTheBonusAndItsTriple) {
  Open();
  EXPECT_EQ(panel->levelUpRewardText->text, Money(250.0).ToString());
  EXPECT_EQ(panel->levelUpRewardX3Text->text, Money(750.0).ToString());
  gui->PopObject();
  // The multiplier is changed between two openings, so the labels must be worked out anew at each.
  // Closing without a claim leaves the level button pressable, so no second fill is needed.
  Preferences::Instance().level_up_bonus_multiplier = 0;
  ASSERT_EQ(automation::PressButton(app, "levelButton"), automation::PressResult::Pressed);
  EXPECT_EQ(panel->levelUpRewardText->text, "0");
  EXPECT_EQ(panel->levelUpRewardX3Text->text, "0");
}

TEST_F(LevelUp, ClaimShowsAfterTwoSecondsAndPaysOnceWithALevel) {
  Open();
  Seconds(1.9);
  EXPECT_FALSE(Shown(panel->btnCloseLevelUp));
  EXPECT_EQ(automation::PressButton(app, "btnCloseLevelUp"), automation::PressResult::NotFound);
  Seconds(0.2);
  EXPECT_TRUE(Shown(panel->btnCloseLevelUp));
  const double before = MoneyNow();
  panel->BackButtonClick();
  Seconds(2.5);  // the reward counts up after 1 s, over 1 s
  EXPECT_NEAR(MoneyNow(), before + 250.0, 1e-6);
  EXPECT_EQ(gm->currentLevel, 1);
  EXPECT_EQ(screen.hud->levelText->text, "LVL. 1");
  EXPECT_FALSE(Shown(gui->levelUpPanel));
  EXPECT_FALSE(Shown(screen.hud->levelButton));
  // Reopened, the claim waits its 2 s again.
  Open();
  EXPECT_FALSE(Shown(panel->btnCloseLevelUp));
}

// Two presses in one frame (a double tap, or a reward arriving just after a press): the first
// choice is paid once, the second pays nothing and costs nothing.
TEST_F(LevelUp, TwoChoicesInOneFramePayTheFirstOnce) {
  using Choice = void (LevelUpPanel::*)();
  struct Case {
    const char* presses;
    Choice first, second;
    double paid;
    int gemsSpent;
  };
  const double x = Preferences::Instance().levelup_x_multiplier;
  const Case cases[] = {
      {"claim twice", &LevelUpPanel::BackButtonClick, &LevelUpPanel::BackButtonClick, 250.0, 0},
      {"x3 twice", &LevelUpPanel::BtnX3Reward, &LevelUpPanel::BtnX3Reward, 750.0, 10},
      {"claim, then x3", &LevelUpPanel::BackButtonClick, &LevelUpPanel::BtnX3Reward, 250.0, 0},
      {"x3, then the watched advertisement", &LevelUpPanel::BtnX3Reward, &LevelUpPanel::GiveX5Reward, 750.0, 10},
      {"the watched advertisement, then claim", &LevelUpPanel::GiveX5Reward, &LevelUpPanel::BackButtonClick, 250.0 * x, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    gm->totalDiamonds = 20;
    Open();
    Seconds(2.1);
    const double before = MoneyNow();
    const int level = gm->currentLevel;
    // Not (panel->*c.first)(): GCC 12's vptr check in that call reads the fixture from an unset
    // register (see gameplay_gui_upgrades_test.cpp).
    std::invoke(c.first, panel);
    std::invoke(c.second, panel);
    Seconds(2.5);  // the reward counts up after 1 s, over 1 s
    EXPECT_NEAR(MoneyNow(), before + c.paid, 1e-6);
    EXPECT_EQ(gm->totalDiamonds, 20 - c.gemsSpent);
    EXPECT_EQ(gm->currentLevel, level + 1);
    EXPECT_FALSE(gui->Panels().IsOpen(gui->levelUpPanel));
  }
}

TEST_F(LevelUp, TripleCostsTenGemsAndNineAreTooFew) {
  gm->totalDiamonds = 9;
  Open();
  // Taken before the refused press, so the sum checked at the end also shows that nine gems bought
  // no money.
  const double before = MoneyNow();
  ASSERT_EQ(automation::PressButton(app, "levelUpX3Button"), automation::PressResult::Pressed);
  EXPECT_EQ(Top(), gui->notEnoughCash);
  EXPECT_EQ(gm->totalDiamonds, 9);
  EXPECT_EQ(gm->currentLevel, 0);
  ASSERT_EQ(automation::PressButton(app, "notEnoughCashCloseButton"), automation::PressResult::Pressed);
  EXPECT_EQ(Top(), gui->levelUpPanel);

  // The panel is still open from the first attempt, so the triple is pressed again without a new
  // fill: 3 x 250 = 750, for one level.
  gm->totalDiamonds = 10;
  ASSERT_EQ(automation::PressButton(app, "levelUpX3Button"), automation::PressResult::Pressed);
  Seconds(2.5);  // the reward counts up after 1 s, over 1 s
  EXPECT_EQ(gm->totalDiamonds, 0);
  EXPECT_EQ(gm->currentLevel, 1);
  EXPECT_NEAR(MoneyNow(), before + 750.0, 1e-6);
  EXPECT_TRUE(gui->IsStackEmpty());
}

// Counts the requests for the like-us panel instead of showing one.
struct CountingRatePrompt : RatePrompt {
  int shown = 0;
  void ShowLikeUsPanel() override { ++shown; }
};

// Level 3 after the run's rating delay: the like-us panel 5 s after the claim, with the date
// stored as round-trip text. Level 10 shows it again only 8 hours after that date; a date that
// cannot be read counts as long ago.
TEST_F(LevelUp, RatingPromptAtItsLevelsAfterItsDelays) {
  CountingRatePrompt prompt;
  // Current is a global pointer to an object on this test's stack, so it has to be cleared before
  // the test returns.
  RatePrompt::Current = &prompt;
  // This flag is static, so the fresh Preferences object from SetUp does not reset it.
  Preferences::flagRatingTimeDelay = false;
  auto clock = std::make_unique<ManualWallClock>();
  // The app takes ownership of the clock; the reference stays usable for as long as the app keeps
  // it.
  ManualWallClock& wall = *clock;
  app.SetWallClock(std::move(clock));
  Preferences& p = Preferences::Instance();
  p.rating_time_delay = 1;
  auto claimAt = [&](int level) {
    gm->currentLevel = level;
    Open();
    Seconds(2.1);
    ASSERT_EQ(automation::PressButton(app, "btnCloseLevelUp"), automation::PressResult::Pressed);
  };

  claimAt(3);
  Seconds(4.9);
  EXPECT_EQ(prompt.shown, 0);
  Seconds(0.2);
  EXPECT_EQ(prompt.shown, 1);
  EXPECT_EQ(ParseRoundTrip(p.rate_date), wall.Now());

  // 7.9 hours after the stored date is too early, and 0.2 more make 8.1. The refused claim must
  // leave the date alone, or the second wait would count as only 0.2 hours.
  wall.Advance(7.9 * 3600);
  claimAt(10);
  Seconds(5.5);
  EXPECT_EQ(prompt.shown, 1);
  wall.Advance(0.2 * 3600);
  claimAt(10);
  Seconds(5.5);
  EXPECT_EQ(prompt.shown, 2);

  // Wall time has not moved since the last showing, so only the unreadable date can let the panel
  // through. Showing it then stores a readable date again.
  p.rate_date = "24/12/2026 00:30";
  claimAt(15);
  Seconds(5.5);
  EXPECT_EQ(prompt.shown, 3);
  EXPECT_TRUE(ParseRoundTrip(p.rate_date).has_value());
  RatePrompt::Current = nullptr;
}

}  // namespace
}  // namespace kindling::testing
