#include <string>

#include "cli_game_runs.hpp"

namespace kindling::testing {
namespace {

using LevelUpRun = CliGameRuns;

// A new player's bar fills in 60 s; its button opens the panel, the claim pays the bonus, the
// level reads "LVL. 1" and the next bar takes 30 s. The level is kept across a restart.
TEST_F(LevelUpRun, AFreshBarLeadsToLevelOneAndAShorterBar) {
  const Run run = Play(0, R"(wait-scene GamePlay
advance 61
state
press levelButton
advance 2.1
state
press btnCloseLevelUp
advance 2.5
state
advance 28
state
quit
)");
  ASSERT_EQ(run.states.size(), 4u) << run.out;
  EXPECT_EQ(run.states[0]["HudScript"]["levelButton"], true);
  EXPECT_EQ(run.states[0]["HudScript"]["levelText"], "LVL. 0");
  const auto& open = run.states[1];
  EXPECT_EQ(open["GamePlayGui"]["_uiStack"].back(), "levelUpPanel");
  EXPECT_EQ(open["LevelUpPanel"]["btnCloseLevelUp"], true);
  const double bonus = open["LevelUpPanel"]["_levelUpBonusMoney"]["full"].get<double>();
  EXPECT_NEAR(bonus, 1500.0 / 3 / 70 * 25, 1e-6);

  const auto& taken = run.states[2];
  EXPECT_EQ(taken["HudScript"]["levelText"], "LVL. 1");
  EXPECT_EQ(taken["GameManager"]["currentLevel"], 1);
  EXPECT_GE(taken["GameManager"]["totalMoney"]["full"].get<double>(),
            open["GameManager"]["totalMoney"]["full"].get<double>() + bonus);
  EXPECT_EQ(taken["HudScript"]["levelButton"], false);
  // 30.5 s after the claim the shorter bar is full again; a fresh 60 s bar would not be.
  EXPECT_EQ(run.states[3]["HudScript"]["levelButton"], true);

  // The full bar left by the quit is full at the next start: its LEVEL UP waits, no bar again.
  const Run again = Play(200, R"(wait-scene GamePlay
advance 1
state
press levelButton
advance 2.1
press btnCloseLevelUp
advance 1
state
quit
)");
  ASSERT_EQ(again.states.size(), 2u) << again.out;
  EXPECT_EQ(again.states[0]["GameManager"]["currentLevel"], 1);
  EXPECT_EQ(again.states[0]["HudScript"]["levelText"], "LVL. 1");
  EXPECT_EQ(again.states[0]["HudScript"]["levelButton"], true);
  EXPECT_EQ(again.states[1]["GameManager"]["currentLevel"], 2);
  EXPECT_EQ(again.states[1]["HudScript"]["levelButton"], false);
  // The claim started a fresh bar, and that is what the next start finds.
  const Run third = Play(300, "wait-scene GamePlay\nadvance 1\nstate\nquit\n");
  EXPECT_EQ(third.Field("HudScript", "levelButton"), false);
  EXPECT_EQ(third.Field("GameManager", "currentLevel"), 2);
}

}  // namespace
}  // namespace kindling::testing
