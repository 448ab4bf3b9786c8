/*
 * Plays small rocket levels through the field fixture to check how the box empties and refills,
 * and separately hands contacts to DestroyRocket. Each simulated take uses up one field slot along
 * with one rocket, so the slots left after five takes decide what the refill shows.
 */
#include <gtest/gtest.h>

#include "../production/field_fixture.hpp"
#include "bonus/destroy_rocket.hpp"
#include "bonus/reload_rocket_box.hpp"

namespace kindling {
namespace {
using testing::FieldTest;
using testing::SmallLevel;

class ReloadRocketBoxTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Preferences::Instance().levels_order_string = "1";
  }
  void Take() {
    fieldManager->GetTargetStone();
    Box().HideStick();
  }
  // Each rocket's x scale, rounded to tenths, as text.
  std::string Scales() {
    std::string out;
    // Adding 0.5 before the cast rounds rather than truncates: a scale of 0.98 gives 10.3 and
    // prints 10.
    for (SceneObject* rocket : Box().totalSticks) out += std::to_string(static_cast<int>(rocket->transform.LocalScale().x * 10 + 0.5f)) + " ";
    return out;
  }
};

TEST_F(ReloadRocketBoxTest, FifthTakeEmptiesTheBoxWhichRefillsShortlyAfterWithPoppingRockets) {
  Use({SmallLevel(1, 12, 5, CurrentLevelState::RocketState)});
  Start();
  ASSERT_NE(dynamic_cast<ReloadRocketBox*>(&Box()), nullptr);
  NameSlotMeshes();
  for (int i = 0; i < 4; ++i) Take();
  EXPECT_EQ(Scales(), "0 0 0 0 10 ");
  Take();
  EXPECT_EQ(Scales(), "0 0 0 0 0 ");
  EXPECT_EQ(Box().currentIndex, 0);
  // Together with the next wait this brackets the refill: still empty at 0.15 s, filled by 0.25 s.
  Seconds(0.15);
  EXPECT_EQ(Scales(), "0 0 0 0 0 ");
  Seconds(0.1);  // refilled with slot scales, popping up to 1
  EXPECT_EQ(BoxMeshes(), "s5 s6 s7 s8 s9 ");
  Seconds(0.6);
  EXPECT_EQ(Scales(), "10 10 10 10 10 ");
}

TEST_F(ReloadRocketBoxTest, FewerFreeSlotsThanRocketsLeaveTheRestShrunk) {
  Use({SmallLevel(1, 7, 5, CurrentLevelState::RocketState)});
  Start();
  for (int i = 0; i < 5; ++i) Take();
  Seconds(1.0);
  // Five takes out of seven slots leave two to fill, so only two rockets pop back.
  EXPECT_EQ(Scales(), "10 10 0 0 0 ");
}

TEST(DestroyRocketTest, SwitchesOffOnlyLaunchedRockets) {
  App app;
  app.scenes.Register("S", [](Scene& s) {
    s.CreateObject("catcher").AddComponent<DestroyRocket>();
    s.CreateObject("rocket").tag = "FireRocket";
    s.CreateObject("visitor").tag = "Vip";
  });
  app.scenes.LoadNow("S");
  Scene& s = *app.scenes.Active();
  auto& catcher = *s.Find("catcher")->GetComponent<DestroyRocket>();
  // Contacts are passed in directly, without physics, so the tags tell the two apart.
  for (const char* name : {"rocket", "visitor"}) catcher.OnContact(*s.Find(name));
  EXPECT_FALSE(s.Find("rocket", true)->IsOn());
  EXPECT_TRUE(s.Find("visitor")->IsOn());
}

}  // namespace
}  // namespace kindling
