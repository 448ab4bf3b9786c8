#include <string>

#include "../bonus/cli_game_runs.hpp"

namespace kindling::testing {
namespace {

using TutorialRun = CliGameRuns;

// A new player is asked to hire once a hire is affordable (not at the first coin; the ground-tap
// hint showing then keeps its place for its time first), and once that
// is done is shown the level-up button the first time the bar fills, with its text typed out;
// both are stored as done and never come back, and from then on a fresh bar is the short one.
TEST_F(TutorialRun, HintsShowForANewPlayerInTurnAndNeverAgainOnceDone) {
  const Run first = Play(0, R"(wait-scene GamePlay
advance 1
state TutorialAI
until GameManager.totalMoney.full >= 500 60
until TutorialAI.hireMoreWorker == 1 10
state TutorialAI
press farmerCountButton
frames 1
state TutorialAI
until HudScript.levelButton == 1 70
advance 1
state TutorialAI
advance 4
state TutorialAI
press levelButton
frames 1
state
quit
)");
  ASSERT_EQ(first.states.size(), 6u) << first.out;
  EXPECT_EQ(first.states[0]["TutorialAI"]["hireMoreWorker"], false) << "no hire hint before a hire is affordable";
  // From the first affordable hire on.
  const auto tutorial = [&](std::size_t i) { return first.states[i + 1]["TutorialAI"]; };
  EXPECT_EQ(tutorial(0)["hireMoreWorker"], true);
  EXPECT_EQ(tutorial(0)["levelUpPanel"], false);
  EXPECT_EQ(tutorial(1)["hireMoreWorker"], false);
  EXPECT_EQ(tutorial(1)["HireWorkerTutorial"], 1);

  const std::string text = "Each level-up gives you free earnings. Watch a video ad to get up to x10.";
  EXPECT_EQ(tutorial(2)["levelUpPanel"], true);
  const std::string typing = tutorial(2)["typed"];
  EXPECT_FALSE(typing.empty());
  EXPECT_LT(typing.size(), text.size()) << "typed one character every 0.04 s";
  EXPECT_EQ(text.rfind(typing, 0), 0u);
  EXPECT_EQ(tutorial(3)["typed"], text);

  const auto& done = first.states[5];
  EXPECT_EQ(done["TutorialAI"]["levelUpPanel"], false);
  EXPECT_EQ(done["TutorialAI"]["levelUpTutorial"], 1);
  EXPECT_EQ(done["store"]["levelUpTutorial"], 1);
  EXPECT_EQ(done["store"]["HireWorkerTutorial"], 1);
  EXPECT_EQ(done["Preferences"]["tutorial"], 1);
  // Analytics heard of each once, though the hire hint was asked for on every refresh.
  const auto sent = [&](const char* name) {
    int count = 0;
    for (const auto& event : done["AnalyticEvents"]["events"]) count += event["name"] == name ? 1 : 0;
    return count;
  };
  EXPECT_EQ(sent("log_tutorial_started"), 1);
  EXPECT_EQ(sent("log_tutorial_completed"), 1);

  // The next start: no hint, and the bar (given a fresh fill) fills in 30 s, not 60.
  const Run later = Play(300, R"(store set-float LevelFillBarProgress 0
wait-scene GamePlay
advance 1
state TutorialAI
advance 30
state
quit
)");
  ASSERT_EQ(later.states.size(), 2u) << later.out;
  EXPECT_EQ(later.states[0]["TutorialAI"]["hireMoreWorker"], false);
  EXPECT_EQ(later.states[1]["HudScript"]["levelButton"], true);
  EXPECT_EQ(later.states[1]["TutorialAI"]["levelUpPanel"], false);
  EXPECT_EQ(later.states[1]["TutorialAI"]["hireMoreWorker"], false);
}

// The level-up hint waits for the hire hint: a full bar before any hire shows no hint.
TEST_F(TutorialRun, LevelHintNeverShowsBeforeTheHireHintIsDone) {
  const Run run = Play(0, "wait-scene GamePlay\nuntil HudScript.levelButton == 1 70\nframes 2\nstate TutorialAI\nquit\n");
  EXPECT_EQ(run.Field("TutorialAI", "levelUpPanel"), false);
  EXPECT_EQ(run.Field("TutorialAI", "HireWorkerTutorial"), 0);
}

// A full crew cannot be hired into: the hire hint stays away, though the hire track is at its
// first step and money covers its price.
TEST_F(TutorialRun, NoHireHintWhileHiringIsAtItsMaximum) {
  const Run run = Play(0, R"(store set-int IsFirstTimeStart 1
store set-int TotalEmployeeUnlocked 10
wait-scene GamePlay
advance 1
state TutorialAI
until GameManager.totalMoney.full >= 500 60
frames 1
state
quit
)");
  ASSERT_EQ(run.states.size(), 2u) << run.out;
  EXPECT_EQ(run.states[1]["GameManager"]["isEmployeeCountMax"], true);
  EXPECT_EQ(run.states[1]["GameManager"]["countIndex"], 1);
  EXPECT_EQ(run.states[0]["TutorialAI"]["hireMoreWorker"], false);
  EXPECT_EQ(run.states[1]["TutorialAI"]["hireMoreWorker"], false);
}

}  // namespace
}  // namespace kindling::testing
