#include <string>

#include "cli_game_runs.hpp"

namespace kindling::testing {
namespace {

using BadStoredValues = CliGameRuns;

std::string Start(const std::string& storeLines) {
  return "store set-int session_count 5\n" + storeLines + "wait-scene GamePlay\nadvance 2\nstate\n";
}

// Factors and counts that are missing, unreadable or below 1 are dropped, and a stored number
// larger than the lists reads only what is there: the crew keeps walking at the one good factor.
TEST_F(BadStoredValues, ABadSavedBoosterIsDroppedAndTheRestRuns) {
  const Run run = Play(0, Start("store set-int TotalActivatedBooster 6\n"
                                "store set-string ActivatedBoosterSpeed 2,x,0,3,4\n"
                                "store set-string ActivatedBoosterCount 1,1,1,-1\n"
                                "store set-string TimedRewardsTimeBoosterTimer-2 " + At(0) + "\n"
                                "store set-float MaxBoosterTimePref" "BoosterTimer-2 600\n"));
  EXPECT_EQ(run.Field("BoosterManager", "currentBoosterSpeed"), 2);
  EXPECT_EQ(run.Field("BoosterManager", "boosters").size(), 1u);
  EXPECT_EQ(run.Field("GameManager", "currentSpeed"), 4.0);
  EXPECT_NE(run.out.find("6 claimed, 4 stored"), std::string::npos) << run.out;
  // An unreadable factor, a factor of 0 and a count below 1, each with its other half good.
  for (const char* dropped : {"1", "2", "3"}) {
    EXPECT_NE(run.out.find("Saved booster " + std::string(dropped) + " unreadable or out of range, dropped"),
              std::string::npos) << dropped;
  }
}

// Countdowns whose stored start lies ahead of the clock (the clock was set back) keep at most
// their full length; the label shows hours once there are any.
TEST_F(BadStoredValues, ACountdownNeverOutlastsItsLength) {
  const Run run = Play(0, Start("store set-int TotalActivatedBooster 1\n"
                                "store set-string ActivatedBoosterSpeed 3\n"
                                "store set-string ActivatedBoosterCount 1\n"
                                "store set-string TimedRewardsTimeBoosterTimer-3 " + At(7200) + "\n"
                                "store set-float MaxBoosterTimePrefBoosterTimer-3 3920\n"
                                "store set-int IsFirstTimeStart 1\n"
                                "store set-int IsEarningBoostEnable 1\n"
                                "store set-int Booster_permanent_state 1\n"
                                "store set-string _boosterRewardTime " + At(7200) + "\n"
                                "store set-float _maxEarningBoosterTime 300\n"));
  const double boosterLeft = run.Field("BoosterManager", "boosters")[0]["secondsLeft"].get<double>();
  EXPECT_LE(boosterLeft, 3920.0);
  EXPECT_GT(boosterLeft, 3900.0);
  EXPECT_EQ(run.Field("BoosterManager", "timerText"), "1h 05m");
  EXPECT_LE(run.Field("PermanentEarningBonus", "secondsLeft").get<double>(), 300.0);
  EXPECT_EQ(run.Field("PermanentEarningBonus", "permanentEarningFactor"), 2);
}

// A departure that cannot be read is logged and counts as none; no panel offers nothing.
TEST_F(BadStoredValues, AnUnreadableOrMissingDepartureOpensNoPanel) {
  const struct {
    const char* name;
    std::string lines;
    const char* logged;
  } cases[] = {
      {"unreadable", "store set-string OfflineGetRewardString yesterday\n", "Stored departure time unreadable"},
      {"missing", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetStore();
    const Run run = Play(0, Start("store set-int OfflineBonusPlayerPref 1\n" + c.lines));
    EXPECT_EQ(run.Field("OfflineBonusManager", "offering"), false);
    EXPECT_EQ(run.Field("OfflineBonusManager", "offlineMoney"), 0.0);
    if (c.logged) {
      EXPECT_NE(run.out.find(c.logged), std::string::npos) << run.out;
    }
  }
}

}  // namespace
}  // namespace kindling::testing
