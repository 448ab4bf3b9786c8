/*
 * Checks the order in which the bot picks its next press on the gameplay screen. Step presses at
 * most one button and returns its name, or an empty string when it does nothing, so the tests
 * alternate steps with waits for delayed buttons.
 */
#include <gtest/gtest.h>

#include "screen_fixture.hpp"
#include "ui/greedy_bot.hpp"

namespace kindling::testing {
namespace {

using GreedyBotTest = ScreenTest;

TEST_F(GreedyBotTest, BuysTheCheapestAffordableUpgradeOnly) {
  GreedyBot bot;
  gm->currentEarningUpgradePrice = Money(500.0);
  gm->currentSpeedUpgradePrice = Money(300.0);
  gm->currentEmployeeCountPrice = Money(800.0);
  // All three prices are within 1000, so the choice of 300 over 500 and 800 is made by price
  // alone.
  SetMoney(1000);
  EXPECT_EQ(bot.Step(), "farmerSpeedButton");
  EXPECT_EQ(gm->speedIndex, 2);

  SetMoney(100);
  EXPECT_EQ(bot.Step(), "");
  EXPECT_EQ(bot.Upgrades(), 1);
}

TEST_F(GreedyBotTest, TakesTheRewardThenSkipsOrFires) {
  for (bool finale : {false, true}) {
    SCOPED_TRACE(finale);
    app.scenes.LoadNow("GamePlay");
    gui = screen.gui;
    Frames(2);
    links.hasFinale = finale;
    // With no money there is no upgrade to buy, so the steps below can only concern the level's
    // end.
    SetMoney(0);
    GreedyBot bot;
    gui->ActiveCongratsPanel();
    EXPECT_EQ(bot.Step(), "");
    Seconds(2.1);
    EXPECT_EQ(bot.Step(), "congratsCrossButton");
    Seconds(1.1);
    EXPECT_EQ(bot.Step(), finale ? "fireButton" : "SkipButton");
  }
}

TEST_F(GreedyBotTest, LevelsUpAndTakesThePlainRewardBeforeBuyingMore) {
  GreedyBot bot;
  // Enough to tempt the bot into buying, so zero upgrades at the end proves that levelling up goes
  // first.
  SetMoney(100000);
  screen.hud->levelButton->SwitchOn();  // the bar is full
  const int level = gm->currentLevel;
  EXPECT_EQ(bot.Step(), "levelButton");
  EXPECT_EQ(bot.Step(), "") << "nothing is bought while the panel waits for its claim button";
  Seconds(2.1);
  EXPECT_EQ(bot.Step(), "btnCloseLevelUp");
  EXPECT_EQ(gm->currentLevel, level + 1);
  EXPECT_EQ(bot.LevelUps(), 1);
  EXPECT_EQ(bot.Upgrades(), 0);
}

}  // namespace
}  // namespace kindling::testing
