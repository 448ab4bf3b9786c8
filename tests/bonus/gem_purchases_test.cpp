#include <string>

#include "cli_game_runs.hpp"

namespace kindling::testing {
namespace {

using GemPurchases = CliGameRuns;

// Too few gems for the tripled reward: the not-enough-gems panel opens over the reward, and
// closing it brings the plain reward back.
TEST_F(GemPurchases, TriplingWithoutTheGemsKeepsThePlainRewardOnOffer) {
  Play(0, "store set-int OfflineBonusPlayerPref 1\nwait-scene GamePlay\nadvance 1\nquit\n");
  const Run run = Play(3600, R"(wait-scene GamePlay
advance 2
press offlineX3Button
state
press notEnoughCashCloseButton
state
press offlineCollectButton
advance 3
state
)");
  ASSERT_EQ(run.states.size(), 3u) << run.out;
  const auto& short1 = run.states[0];
  EXPECT_EQ(short1["OfflineBonusManager"]["offering"], true);
  EXPECT_EQ(short1["GamePlayGui"]["_uiStack"].back(), "notEnoughCash");
  const double offered = short1["OfflineBonusManager"]["offlineMoney"].get<double>();
  EXPECT_GT(offered, 0.0);
  EXPECT_EQ(run.states[1]["OfflineBonusManager"]["offlineMoney"], offered);
  EXPECT_EQ(run.states[1]["GamePlayGui"]["_uiStack"].back(), "offlinePanel");
  EXPECT_GE(run.states[2]["GameManager"]["totalMoney"]["full"].get<double>(),
            run.states[1]["GameManager"]["totalMoney"]["full"].get<double>() + offered);
}

// Time warps pay at once with the gems; a second one bought before collecting adds to the
// first, and nothing waits once collected.
TEST_F(GemPurchases, TimeWarpsPayAtPurchaseAndASecondAddsToTheFirst) {
  const Run run = Play(0, R"(store set-int TotalDiamonds_ 70
wait-scene GamePlay
press shopButton
state
press timeWarpButton0
press timeWarpButton0
state
press timeRewardCollectButton
press timeWarpButton1
state
)");
  ASSERT_EQ(run.states.size(), 3u) << run.out;
  const auto money = [&](int i) { return run.states[i]["GameManager"]["totalMoney"]["full"].get<double>(); };
  // 30 minutes of sticks every 30 s at the starting earning of 500.
  const double warp = 500.0 * 60;
  EXPECT_GE(money(1), money(0) + 2 * warp);
  EXPECT_EQ(run.states[1]["BoosterManager"]["_tmpMoney"], "60.0K");
  EXPECT_EQ(run.states[1]["GameManager"]["totalDiamonds"], 10);
  // 10 gems left, 50 asked: the not-enough-gems panel replaces the shop.
  EXPECT_EQ(run.states[2]["BoosterManager"]["_tmpMoney"], "0");
  EXPECT_EQ(run.states[2]["GameManager"]["totalDiamonds"], 10);
  EXPECT_EQ(run.states[2]["GamePlayGui"]["_uiStack"].back(), "notEnoughCash");
}

}  // namespace
}  // namespace kindling::testing
