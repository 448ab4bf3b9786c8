#include <gtest/gtest.h>

#include "field_fixture.hpp"
#include "production/match_box_animation.hpp"
#include "production/nail_box.hpp"

namespace kindling {
namespace {
using testing::FieldTest;
using testing::SmallLevel;

class StickSupplyTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Preferences::Instance().levels_order_string = "1";
  }
  // A worker let go: takes the next slot, if any, and a stick from the box.
  void Take() {
    fieldManager->GetTargetStone();
    Box().HideStick();
  }
  float TrayZ() { return dynamic_cast<ReloadMatchBox&>(Box()).matchAnimation->matchBoxInner->transform.LocalPosition().z; }
};

TEST_F(StickSupplyTest, MatchBoxEmptiesOneByOneAndItsSixthTakeRefillsWithTheNextFreeShapes) {
  Use({SmallLevel(1, 12)});
  Start();
  // The box drops in from above its place half a second after it starts.
  const Vec3 place = Box().GetTransform().Position();
  EXPECT_GT(place.y, 1.0f);
  Seconds(0.4);
  EXPECT_EQ(Box().GetTransform().Position(), place);
  Seconds(1.6);  // landed and opened its tray
  EXPECT_LT(Distance(Box().GetTransform().Position(), Vec3{8, 0, -3}), 1e-4f);
  EXPECT_NEAR(TrayZ(), MatchBoxAnimation::kTrayOpenZ, 1e-5);
  NameSlotMeshes();
  Box().ShowStick();
  EXPECT_EQ(BoxMeshes(), "s0 s1 s2 s3 s4 ");
  const char* after[] = {"01111", "00111", "00011", "00001", "00000"};
  for (const char* want : after) {
    Take();
    EXPECT_EQ(BoxOn(), want);
  }
  Take();  // the sixth: no stick for it, the tray shuts and reopens full
  EXPECT_EQ(Box().currentIndex, 0);
  EXPECT_EQ(BoxOn(), "00000");
  Seconds(0.3);
  EXPECT_NEAR(TrayZ(), 0, 1e-5);
  EXPECT_EQ(BoxOn(), "11111");  // filled while shut
  Seconds(0.32);
  EXPECT_NEAR(TrayZ(), MatchBoxAnimation::kTrayOpenZ, 1e-5);
  EXPECT_EQ(BoxOn(), "11111");
  EXPECT_EQ(BoxMeshes(), "s6 s7 s8 s9 s10 ");  // six slots were handed out by then
  Take();
  EXPECT_EQ(BoxOn(), "01111");
}

TEST_F(StickSupplyTest, RefillShowsOnlyAsManySticksAsSlotsAreFree) {
  Use({SmallLevel(1, 8)});
  Start();
  NameSlotMeshes();
  for (int i = 0; i < 6; ++i) Take();  // five emptied it, the sixth refills with two left
  Seconds(1.0);
  EXPECT_EQ(BoxOn(), "11000");
  EXPECT_EQ(BoxMeshes().substr(0, 6), "s6 s7 ");
}

TEST_F(StickSupplyTest, RefillRequestedByTheSceneRunsOnce) {
  Use({SmallLevel(1, 12)});
  Start();
  auto& animation = *dynamic_cast<ReloadMatchBox&>(Box()).matchAnimation;
  for (int i = 0; i < 3; ++i) Take();
  animation.isRefill = true;
  Frames(1);
  EXPECT_FALSE(animation.isRefill);
  Seconds(0.7);
  EXPECT_EQ(BoxOn(), "11111");
}

TEST_F(StickSupplyTest, WorkerLetGoWithNoSlotLeftStillEmptiesAPlace) {
  Use({SmallLevel(1, 2)});
  Start();
  Take();
  Take();
  Take();
  EXPECT_EQ(Figure().readyMatchIndex, 2);
  EXPECT_EQ(BoxOn(), "00011");
}

TEST_F(StickSupplyTest, NailBoxRefillsAtOnceWithTheSlotsSizes) {
  Use({SmallLevel(1, 12, 5, CurrentLevelState::NailState)});
  Start();
  ASSERT_NE(dynamic_cast<NailBox*>(&Box()), nullptr);
  for (int i = 0; i < 5; ++i) Take();
  EXPECT_EQ(BoxOn(), "00000");
  Take();
  EXPECT_EQ(BoxOn(), "11111");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Box().totalSticks[static_cast<std::size_t>(i)]->transform.LocalScale(),
              Figure().singleCrops[static_cast<std::size_t>(6 + i)]->transform.LocalScale());
  }
}

TEST_F(StickSupplyTest, ShowMeSwitchesTheBox) {
  Use({SmallLevel(1, 4)});
  Start();
  Box().ShowMe(false);
  EXPECT_FALSE(Box().Object().IsOn());
  fieldManager->fieldsScript->ActiveCurrentBox();
  EXPECT_TRUE(Box().Object().IsOn());
}

}  // namespace
}  // namespace kindling
