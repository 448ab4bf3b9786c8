#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "services/ab_testing.hpp"

namespace kindling {
namespace {

TEST(ABTestingRules, ACaseIsActiveByItsSettingsButNotByItsRatingMembers) {
  EXPECT_EQ(ABTesting::MyTestStatus({}), 0);
  TestData rating;
  rating.rating_display_1 = rating.rating_display_2 = rating.rating_display_3 = 5;
  rating.rating_time_delay = rating.rating_frequency = 5;
  EXPECT_EQ(ABTesting::MyTestStatus(rating), 0);
  std::vector<TestData> active(6);
  active[0].panel_size = 1;
  active[1].bonus_timed_delay = -3;
  active[2].vip_dog = true;
  active[3].QualityUpgrade_Multiplier = 0.1f;  // a float a little above 0.1
  active[4].upgrade_time_seconds = 9;
  active[5].smartTruckAi = true;
  for (const TestData& test : active) EXPECT_EQ(ABTesting::MyTestStatus(test), 1);
  TestData low;
  low.SpeedUpgrade_Multiplier = 0.09f;
  EXPECT_EQ(ABTesting::MyTestStatus(low), 0);
}

TEST(ABTestingRules, NobodyTakesPartAtZeroPercentAndEverybodyAtAHundred) {
  int atHalf = 0;
  for (int r = 1; r <= 100; ++r) {
    EXPECT_FALSE(ABTesting::TakesPart(0, r)) << r;
    EXPECT_TRUE(ABTesting::TakesPart(100, r)) << r;
    atHalf += ABTesting::TakesPart(50, r);
  }
  EXPECT_EQ(atHalf, 50);
}

TEST(ABTestingRules, TheCohortIsTheFirstCaseWhoseRunningShareReachesTheDraw) {
  RootObject root;
  root.ABTests[0].panel_size = 1;
  root.ABTests[1].panel_size = 1;
  root.ABTests[2].panel_size = 2;
  const std::vector<float> sums = ABTesting::RatioPercentage(root, 3);
  EXPECT_EQ(sums, (std::vector<float>{25.0f, 50.0f, 100.0f}));
  struct Case {
    int r;
    std::optional<int> chosen;
  };
  for (const Case& c : {Case{0, 0}, Case{25, 0}, Case{26, 1}, Case{50, 1}, Case{51, 2}, Case{100, 2}}) {
    EXPECT_EQ(ABTesting::PickCase(sums, c.r), c.chosen) << c.r;
  }
  // Thirds leave the last sum a little below 100: a draw of 100 still gets the last case.
  root.ABTests[0].panel_size = root.ABTests[1].panel_size = root.ABTests[2].panel_size = 1;
  const std::vector<float> thirds = ABTesting::RatioPercentage(root, 3);
  EXPECT_EQ(ABTesting::PickCase(thirds, 100), 2) << thirds.back();
  // A case of weight 0 is never drawn, not even by a draw of 0.
  root.ABTests[0].panel_size = 0;
  EXPECT_EQ(ABTesting::PickCase(ABTesting::RatioPercentage(root, 3), 0), 1);
  // Only the first `count` cases take part, whether active or not.
  root.ABTests[2].panel_size = 5;
  EXPECT_EQ(ABTesting::PickCase(ABTesting::RatioPercentage(root, 2), 100), 1);
  EXPECT_EQ(ABTesting::PickCase(ABTesting::RatioPercentage(RootObject{}, 3), 0), std::nullopt);
}

}  // namespace
}  // namespace kindling
