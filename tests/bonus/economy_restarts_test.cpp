#include <string>

#include "cli_game_runs.hpp"

namespace kindling::testing {
namespace {

constexpr double kBase = 500.0;  // the average of the three starting prices

double Money(const CliGameRuns::Run& run) { return run.Field("GameManager", "totalMoney")["full"].get<double>(); }
double BoosterLeft(const CliGameRuns::Run& run) {
  const auto boosters = run.Field("BoosterManager", "boosters");
  return boosters.empty() ? 0.0 : boosters[0]["secondsLeft"].get<double>();
}

using EconomyRestarts = CliGameRuns;

// A booster bought with gems, then restarts with the clock moved forward and back: the booster
// counts the time away but gains nothing from a clock set back, and the time away pays once.
TEST_F(EconomyRestarts, BoosterAndOfflineEarningsAcrossClockChanges) {
  const Run bought = Play(0, R"(store set-int TotalDiamonds_ 600
store set-int OfflineBonusPlayerPref 1
wait-scene GamePlay
advance 1
press shopButton
press boosterButton3
state
advance 2
state
quit
)");
  EXPECT_EQ(bought.Field("BoosterManager", "currentBoosterSpeed"), 3);
  EXPECT_EQ(bought.Field("GameManager", "currentSpeed"), 6.0);
  EXPECT_EQ(bought.Field("GameManager", "totalDiamonds"), 100);
  const double boughtLeft = bought.states[0]["BoosterManager"]["boosters"][0]["secondsLeft"].get<double>();
  EXPECT_NEAR(boughtLeft, 3600.0, 0.1);
  const double quitA = bought.RealSeconds();
  const double leftAtQuitA = BoosterLeft(bought);

  // Ten minutes later.
  const double startB = quitA + 600;
  const Run later = Play(startB, R"(wait-scene GamePlay
advance 2
state
press offlineCollectButton
advance 3
state
quit
)");
  const Run& b = later;
  Run beforeCollect = b;
  beforeCollect.states.resize(1);
  EXPECT_NEAR(BoosterLeft(beforeCollect), leftAtQuitA - 600 - beforeCollect.RealSeconds(), 0.5);
  EXPECT_EQ(beforeCollect.Field("GameManager", "currentSpeed"), 6.0);
  EXPECT_EQ(beforeCollect.Field("OfflineBonusManager", "offering"), true);
  const double away = beforeCollect.Field("OfflineBonusManager", "absenceSeconds").get<double>();
  EXPECT_GT(away, 600.0);
  EXPECT_LT(away, 615.0);
  const double offered = beforeCollect.Field("OfflineBonusManager", "offlineMoney").get<double>();
  EXPECT_NEAR(offered, kBase * away / 300.0, 1.0);  // one average price per 5 minutes
  EXPECT_GE(Money(b), Money(beforeCollect) + offered);
  EXPECT_EQ(b.Field("OfflineBonusManager", "offering"), false);
  const double quitB = startB + b.RealSeconds();
  const double leftAtQuitB = BoosterLeft(b);
  const double moneyAtQuitB = Money(b);

  // The clock set back two hours: no time passes for the booster, nothing is paid or taken.
  const double startC = quitB - 7200;
  const Run back = Play(startC, "wait-scene GamePlay\nadvance 2\nstate\nquit\n");
  // Only the frames played since the restore count down; the loading before it ran behind the save.
  EXPECT_LE(BoosterLeft(back), leftAtQuitB - 2.0);
  EXPECT_GE(BoosterLeft(back), leftAtQuitB - back.RealSeconds());
  EXPECT_EQ(back.Field("BoosterManager", "currentBoosterSpeed"), 3);
  EXPECT_EQ(back.Field("GameManager", "currentSpeed"), 6.0);
  EXPECT_EQ(back.Field("OfflineBonusManager", "offering"), false);
  EXPECT_GE(Money(back), moneyAtQuitB);

  // An hour after the real departure (the run behind it saved nothing later): the booster (under
  // 50 minutes left) has run out, the absence pays the most.
  const double startD = quitB + back.RealSeconds() + 3600;
  const Run hour = Play(startD, R"(wait-scene GamePlay
advance 2
state
press offlineCollectButton
advance 3
state
quit
)");
  Run hourBefore = hour;
  hourBefore.states.resize(1);
  EXPECT_EQ(hourBefore.Field("BoosterManager", "currentBoosterSpeed"), 1);
  EXPECT_EQ(hourBefore.Field("BoosterManager", "boosters").size(), 0u);
  EXPECT_EQ(hourBefore.Field("GameManager", "currentSpeed"), 2.0);
  EXPECT_EQ(hourBefore.Field("OfflineBonusManager", "offlineMoney"), 12 * kBase);
  EXPECT_GE(Money(hour), Money(hourBefore) + 12 * kBase);
  const double quitD = startD + hour.RealSeconds();
  const double moneyAtQuitD = Money(hour);

  // A day back: nothing on offer, nothing taken.
  const Run day = Play(quitD - 86400, "wait-scene GamePlay\nadvance 2\nstate\nquit\n");
  EXPECT_EQ(day.Field("OfflineBonusManager", "offering"), false);
  EXPECT_EQ(day.Field("OfflineBonusManager", "absenceSeconds").get<double>(), 0.0);
  EXPECT_GE(Money(day), moneyAtQuitD);
}

}  // namespace
}  // namespace kindling::testing
