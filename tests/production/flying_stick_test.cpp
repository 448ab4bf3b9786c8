/*
 * Follows thrown sticks from the hand to their slots, with the fixture itself acting as the source
 * of aim points. Throwing claims a slot at once, while laying it, paying for it and counting it as
 * saved wait for the landing. A test calls Use, then Start, then Throw, and lets Fly run the
 * frames that carry the sticks.
 */
#include <gtest/gtest.h>

#include <array>

#include "field_fixture.hpp"
#include "production/aim_point_source.hpp"
#include "production/curve_target.hpp"
#include "production/match_script.hpp"

namespace kindling {
namespace {
using testing::FieldTest;
using testing::SmallLevel;

// Stands in for the super worker's manager: six aim points handed out in turn.
class FlyingStickTest : public FieldTest, public AimPointSource {
 protected:
  static constexpr int kAimPoints = 6;
  // One more than the aim points, so that the last throw has to reuse one still in use.
  static constexpr int kSticks = 7;

  void SetUp() override {
    FieldTest::SetUp();
    Preferences::Instance().levels_order_string = "1";
    extraBuild = [this](Scene& s) {
      curveDefault = &s.CreateObject("curveDefaultPosition");
      curveDefault->transform.SetLocalPosition({3, 6, 8});
      hold = &s.CreateObject("hand");
      hold->transform.SetLocalPosition({3, 2, 4});
      for (CurveTarget*& aim : aims) {
        SceneObject& o = s.CreateObject("aim");
        o.SwitchOff();
        aim = &o.AddComponent<CurveTarget>();
        aim->OnSpawn();
      }
      for (MatchScript*& stick : sticks) {
        SceneObject& o = s.CreateObject("flying stick");
        s.CreateObject("mesh", &o).AddComponent<MeshRenderer>();
        stick = &o.AddComponent<MatchScript>();
        stick->speed = 8;
        stick->startPosition = {0, -5, 0};
      }
    };
    AimPointSource::Current = this;
  }
  // The static pointer would otherwise outlive this fixture and dangle.
  void TearDown() override { AimPointSource::Current = nullptr; }

  // The count keeps rising and only its remainder picks the point: the seventh call has nextAim at
  // 6 and gets aim 0 again.
  CurveTarget* GetCurve() override { return aims[static_cast<std::size_t>(nextAim++ % kAimPoints)]; }
  const SceneObject* CurveDefaultPosition() const override { return curveDefault; }

  // Hides the base Start, since the sticks exist only after the scene has loaded and need their
  // OnSpawn before a throw.
  void Start() {
    FieldTest::Start();
    for (MatchScript* stick : sticks) stick->OnSpawn();
  }
  // What the super worker's manager does every frame.
  void Fly(double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      app.Frame(1.0 / 60.0);
      for (MatchScript* stick : sticks) {
        if (stick->Object().IsOn()) stick->CustomUpdate();
      }
    }
  }
  // SetTarget comes first because it claims the slot and aim point that Fire relies on. Each stick
  // is given the first slot's mesh, wherever it is heading.
  void Throw(MatchScript& stick) {
    stick.SetTarget();
    stick.Fire(*hold, Figure().singleCrops.front()->GetComponent<MeshRenderer>());
  }

  std::array<CurveTarget*, kAimPoints> aims{};
  std::array<MatchScript*, kSticks> sticks{};
  SceneObject* curveDefault = nullptr;
  SceneObject* hold = nullptr;
  int nextAim = 0;
};

TEST_F(FlyingStickTest, SevenInFlightShareSixAimPointsAndEachLaysAndPaysItsOwnSlot) {
  Use({SmallLevel(1, kSticks)});
  Start();
  const double before = gm->totalMoney.ToDouble();
  for (MatchScript* stick : sticks) Throw(*stick);
  FieldCropsScript& figure = Figure();
  EXPECT_EQ(figure.readyMatchIndex, kSticks);
  // The seventh took the first aim point over: it now heads for the seventh slot.
  EXPECT_EQ(aims[0]->Target(), figure.singleCrops[6]);
  // The first stick still steers by the shared aim point, so its own slot has to be remembered
  // apart from that point's target.
  EXPECT_EQ(sticks[0]->target, &aims[0]->Object());
  EXPECT_EQ(sticks[0]->PrevTarget(), figure.singleCrops[0]);
  EXPECT_FALSE(figure.isCompleted);

  Fly(6.0);
  for (std::size_t i = 0; i < kSticks; ++i) {
    EXPECT_TRUE(figure.singleCrops[i]->IsOn()) << i;
    EXPECT_FALSE(sticks[i]->Object().IsOn()) << i;
    EXPECT_EQ(sticks[i]->GetTransform().Position(), (Vec3{0, -5, 0})) << i;
    // The landing pop has settled back to the slot's own size.
    EXPECT_LT(Distance(figure.singleCrops[i]->transform.LocalScale(), Vec3{1, 1, 1 + 0.1f * static_cast<float>(i)}), 1e-4f);
  }
  // One reward for each stick: a slot paid twice or missed because of the shared aim point would
  // change the sum.
  EXPECT_DOUBLE_EQ(gm->totalMoney.ToDouble() - before, kSticks * gm->RewardMoney().ToDouble());
  EXPECT_TRUE(figure.isCompleted);
  EXPECT_TRUE(gm->IsLevelIsCompleted());
  for (CurveTarget* aim : aims) EXPECT_FALSE(aim->Object().IsOn());
}

// A save while sticks fly holds only those landed, so a restart throws the others again.
TEST_F(FlyingStickTest, SticksInFlightAtASaveAreSavedAsNotYetLaid) {
  Use({SmallLevel(1, kSticks)});
  Start();
  Throw(*sticks[0]);
  Throw(*sticks[1]);
  app.Pause(true);
  // Two slots are claimed but nothing has landed, so 0 is stored. Later two have landed and a
  // third is flying, which stores 2.
  EXPECT_EQ(app.Store().GetInt("CurrentStickIndex", -1), 0);
  app.Pause(false);
  Fly(3.0);
  Throw(*sticks[2]);
  app.Pause(true);
  EXPECT_EQ(app.Store().GetInt("CurrentStickIndex", -1), 2);
}

TEST_F(FlyingStickTest, ThrowWithNoFreeSlotDoesNothing) {
  Use({SmallLevel(1, 1)});
  Start();
  Throw(*sticks[0]);
  Throw(*sticks[1]);
  EXPECT_EQ(sticks[1]->target, nullptr);
  EXPECT_FALSE(sticks[1]->Object().IsOn());
  // The failed throw did not use up an aim point: only the first one asked for it.
  EXPECT_EQ(nextAim, 1);
  Fly(3.0);
  EXPECT_TRUE(Figure().singleCrops[0]->IsOn());
  EXPECT_TRUE(Figure().isCompleted);
}

}  // namespace
}  // namespace kindling
