#include <string>

#include "cli_game_runs.hpp"

namespace kindling::testing {
namespace {

using VipVisitorRun = CliGameRuns;

constexpr const char* kUntilWaving = "wait-scene GamePlay\nuntil VipPanel.visitor.waving == 1 90\nstate\n";

// Where the waving visitor stands on the screen, as `locate` gives it.
std::string TapAt(const nlohmann::json& box) {
  const double x = box["x"].get<double>() + box["w"].get<double>() / 2;
  const double y = box["y"].get<double>() + box["h"].get<double>() / 2;
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A new player's first visitor: it arrives a minute in, is found by `locate`, and a tap there
// opens its panel; the claim pays once and sends it off, after which a tap on it offers nothing.
TEST_F(VipVisitorRun, ArrivesIsTappedWhereLocateFindsItAndPaysOnce) {
  const Run where = Play(0, std::string(kUntilWaving) + "locate VipCharacter1\nquit\n");
  ASSERT_EQ(where.states.size(), 2u) << where.out;
  const std::string tap = TapAt(where.states[1]);

  ForgetStore();
  const Run run = Play(0, std::string(kUntilWaving) + tap + "frames 2\nstate\npress vipClaimButton\nframes 1\n" + tap +
                              "frames 2\nstate\nadvance 3\nstate\nquit\n");
  ASSERT_EQ(run.states.size(), 4u) << run.out;
  const auto& waving = run.states[0];
  EXPECT_GE(waving["time"]["game"].get<double>(), 60.0) << "the first visit waits a minute";
  EXPECT_EQ(waving["VipPanel"]["visitor"]["button"], true);

  const auto& open = run.states[1];
  EXPECT_EQ(open["GamePlayGui"]["_uiStack"].back(), "vipPanel");
  EXPECT_EQ(open["GamePlayGui"]["isOtherPanelOpen"], true);
  const double reward = open["VipPanel"]["_rewardMoney"]["full"].get<double>();
  // Four average upgrade prices (500 each at the start) with the default factor of 8.
  EXPECT_DOUBLE_EQ(reward, 2000.0);
  EXPECT_EQ(open["VipPanel"]["rewardText"], "2.0K");
  EXPECT_EQ(open["VipPanel"]["plainRewardText"], "CLAIM 500");

  // Tapped again as it turns to go: no second offer.
  const auto& paid = run.states[2];
  EXPECT_EQ(paid["VipPanel"]["paid"], 1);
  EXPECT_EQ(paid["VipPanel"]["open"], false);
  EXPECT_TRUE(paid["GamePlayGui"]["_uiStack"].empty());
  EXPECT_EQ(paid["VipPanel"]["visitor"]["vipCharacterState"], "Going");
  EXPECT_EQ(paid["VipPanel"]["visitor"]["button"], false);

  // The reward counts up into the money over a moment; sticks may pay meanwhile.
  EXPECT_GE(run.states[3]["GameManager"]["totalMoney"]["full"].get<double>(),
            open["GameManager"]["totalMoney"]["full"].get<double>() + reward / 4);
  EXPECT_EQ(run.states[3]["VipPanel"]["paid"], 1);
}

// The visit's rhythm with the default timings: a minute hidden, the button 3.5 s into the
// walk, ten seconds of waving, the walk off, then another minute hidden.
TEST_F(VipVisitorRun, ComesWavesLeavesAndComesAgainOnItsTimer) {
  const Run run = Play(0, R"(wait-scene GamePlay
advance 59
state VipPanel
until VipPanel.visitor.visible == 1 5
state
advance 3.6
state VipPanel
until VipPanel.visitor.waving == 1 30
state
until VipPanel.visitor.moveToExit == 1 15
state
until VipPanel.visitor.visible == 0 30
state
advance 59
state VipPanel
until VipPanel.visitor.visible == 1 5
state
quit
)");
  ASSERT_EQ(run.states.size(), 8u) << run.out;
  const auto game = [&](std::size_t i) { return run.states[i]["time"]["game"].get<double>(); };
  const auto visitor = [&](std::size_t i) { return run.states[i]["VipPanel"]["visitor"]; };
  EXPECT_EQ(visitor(0)["visible"], false);
  EXPECT_EQ(visitor(1)["vipCharacterState"], "Coming");
  EXPECT_EQ(visitor(1)["button"], false);
  EXPECT_EQ(visitor(2)["button"], true);
  EXPECT_NEAR(game(4) - game(3), 10.0, 0.05) << "it waves for vip_time_stay";
  EXPECT_EQ(visitor(4)["vipCharacterState"], "Going");
  EXPECT_EQ(visitor(4)["button"], false);
  EXPECT_EQ(visitor(5)["vipCharacterState"], "None");
  EXPECT_EQ(visitor(6)["visible"], false);
  EXPECT_NEAR(game(7) - game(5), 60.0, 0.05) << "the next visit sets off a minute after it walked off";
}

// Switched off by the tuning, or a figure already complete: no visitor and no button.
TEST_F(VipVisitorRun, StaysAwayWhenSwitchedOffOrWhenThePictureIsDone) {
  for (const char* setup : {"store set-int vip_bonus 0\n", "store set-int IsFirstTimeStart 1\nstore set-int CurrentStickIndex 43\n"}) {
    SCOPED_TRACE(setup);
    ForgetStore();
    const Run run = Play(0, std::string(setup) + "wait-scene GamePlay\nadvance 75\nstate VipPanel\nquit\n");
    const auto visitor = run.Field("VipPanel", "visitor");
    EXPECT_EQ(visitor["visible"], false);
    EXPECT_EQ(visitor["button"], false);
    EXPECT_NE(visitor["vipCharacterState"], "Coming");
    EXPECT_NE(visitor["vipCharacterState"], "Idle");
  }
}

}  // namespace
}  // namespace kindling::testing
