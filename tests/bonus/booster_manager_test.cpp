#include <memory>
#include <string>
#include <vector>

#include "booster_scene_fixture.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/time/round_trip_text.hpp"
#include "production/field_crops_script.hpp"

namespace kindling::testing {
namespace {

using ShopBoosters = BoosterScene;

// The shop's boosters: 0 is x2 for 2 min, 1 x2 for 5 min, 2 x3 for 15 min, 5 x5 for 30 min.
TEST_F(ShopBoosters, FactorsAddUpAndBuyingTheTotalMergesThemAll) {
  const struct {
    const char* name;
    std::vector<int> buys;
    int total;
    int factor;  // of the longest-running countdown
    int count;
    double left;
  } cases[] = {
      {"x2 then x3", {0, 2}, 5, 3, 1, 900},
      {"x2, x3, then the total x5", {0, 2, 5}, 5, 5, 1, 1800 + 120 + 900},
      {"x2, x3, then x2 again", {0, 2, 1}, 7, 3, 1, 900},
      {"x2 then x2 again", {0, 0}, 2, 2, 1, 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Run("press shopButton");
    for (int buy : c.buys) Run("press boosterButton" + std::to_string(buy));
    EXPECT_EQ(Boosters().currentBoosterSpeed, c.total);
    EXPECT_EQ(Boosters().GetKeyWithMaxValue(), c.factor);
    EXPECT_EQ(Boosters().CountOf(c.factor), c.count);
    EXPECT_NEAR(Boosters().TimeLeftOf(c.factor), c.left, 0.1);
    EXPECT_FLOAT_EQ(Game().currentSpeed, Game().employeeSpeed * static_cast<float>(c.total));
  }
}

TEST_F(ShopBoosters, AFactorBoughtTwiceLeavesWithBothItsSharesAndTheRestRunsOn) {
  Start();
  Run("press shopButton");
  for (int buy : {0, 2, 1}) Run("press boosterButton" + std::to_string(buy));
  EXPECT_EQ(Boosters().CountOf(2), 2);
  EXPECT_NEAR(Boosters().TimeLeftOf(2), 420, 0.1);
  Advance(421);
  EXPECT_EQ(Boosters().currentBoosterSpeed, 3);
  EXPECT_FLOAT_EQ(Game().currentSpeed, Game().employeeSpeed * 3);
  Advance(480);
  EXPECT_EQ(Boosters().currentBoosterSpeed, 1);
  EXPECT_FALSE(Game().IsBoostEnable());
  EXPECT_FLOAT_EQ(Game().currentSpeed, Game().employeeSpeed);
}

TEST_F(ShopBoosters, TooFewGemsTakeNothingAndOpenTheNotEnoughGemsPanel) {
  Start(10);
  Run("press shopButton");
  Run("press boosterButton0");
  EXPECT_EQ(Game().totalDiamonds, 10);
  EXPECT_EQ(Boosters().currentBoosterSpeed, 1);
  EXPECT_EQ(automation->State("GamePlayGui")["GamePlayGui"]["_uiStack"].back(), "notEnoughCash");
  // Closed again, the shop button opens the shop.
  Run("press notEnoughCashCloseButton");
  Run("press shopButton");
  EXPECT_EQ(automation->State("GamePlayGui")["GamePlayGui"]["_uiStack"].back(), "shopPanel");
}

// A second rewarded boost while the first runs gets its whole length: the first one's end
// does not cut it short. The last shop booster ending keeps the rewarded doubling.
TEST_F(ShopBoosters, OverlappingRewardedBoostsEachRunTheirWholeLength) {
  Start();
  Run("press shopButton");
  Run("press boosterButton0");  // x2 for 2 min
  Advance(100);
  Boosters().ShowSpeedBooster();
  Boosters().ShowGoldenStickBooster();
  Advance(20);  // the shop booster has ended
  EXPECT_EQ(Boosters().currentBoosterSpeed, 1);
  EXPECT_FLOAT_EQ(Game().currentSpeed, Game().employeeSpeed * 2);
  EXPECT_TRUE(Game().TempSpeedBooster());
  Boosters().ShowSpeedBooster();
  Boosters().ShowGoldenStickBooster();
  Advance(25);  // past the first ones' end
  EXPECT_FLOAT_EQ(Game().currentSpeed, Game().employeeSpeed * 2);
  EXPECT_TRUE(Boosters().IsGoldenWaterBoosterActive());
  Advance(6);
  EXPECT_FLOAT_EQ(Game().currentSpeed, Game().employeeSpeed);
  EXPECT_FALSE(Game().TempSpeedBooster());
  EXPECT_FALSE(Boosters().IsGoldenWaterBoosterActive());
}

// Golden sticks pay four times and look golden on the figure and in the box; afterwards each
// stick has its own look back, even after a second golden booster on top of the first.
TEST_F(ShopBoosters, GoldenSticksPayFourTimesAndGiveBackEachSticksOwnLook) {
  Start();
  FieldCropsScript& figure = *Boosters().currentLevelSticks;
  MeshRenderer& slot = *figure.singleCrops.back()->GetComponent<MeshRenderer>();
  const Material* own = slot.GetMaterial();
  Boosters().ShowGoldenStickBooster();
  Boosters().ShowGoldenStickBooster();
  EXPECT_EQ(slot.GetMaterial(), Boosters().goldenMaterial.get());
  Game().UpdateMoney();
  EXPECT_DOUBLE_EQ(Game().RewardMoney().ToDouble(), 4 * Game().currentEarningAmount.ToDouble());
  Advance(31);
  EXPECT_EQ(slot.GetMaterial(), own);
  Game().UpdateMoney();
  EXPECT_DOUBLE_EQ(Game().RewardMoney().ToDouble(), Game().currentEarningAmount.ToDouble());
}

// Going to the background stores the boosters' countdowns and the departure with the rest of
// the progress, in its one flush.
TEST_F(ShopBoosters, TheCountdownsAndTheDepartureJoinTheOneProgressSave) {
  auto owned = std::make_unique<MemorySettingsStore>();
  MemorySettingsStore& store = *owned;
  app.SetStore(std::move(owned));
  Start();
  Run("press shopButton");
  Run("press boosterButton2");
  Advance(10);
  const std::size_t saves = store.SaveCount();
  Run("focus off");
  EXPECT_EQ(store.SaveCount(), saves + 1);
  const std::string now = FormatRoundTrip(app.Wall().Now());
  EXPECT_EQ(store.GetString("TimedRewardsTimeBoosterTimer-3SavedAt"), now);
  EXPECT_EQ(store.GetString("OfflineGetRewardString"), now);
  EXPECT_EQ(store.GetInt("TotalActivatedBooster"), 1);
  EXPECT_EQ(store.GetInt("TotalDiamonds_"), 5000 - 150);
}

}  // namespace
}  // namespace kindling::testing
