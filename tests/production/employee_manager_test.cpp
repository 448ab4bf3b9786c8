/*
 * Drives the roster through its crew in a gameplay scene that has no field, so workers come into
 * play but nobody lays a stick. Saved values and the pool size are set before the scene loads,
 * then SpawnEmployees makes the pool and the tests step game time to see who has entered. The
 * other tests call the roster directly for pop-ups and dancing, or put a hint button beside a
 * recording tutorial. Timing goes through whole frames of a sixtieth of a second, so the checks
 * sit a little before and after each expected moment.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/data_manager.hpp"
#include "core/economy_roster.hpp"
#include "crew_fixture.hpp"
#include "platform/widgets/text.hpp"
#include "production/hiring_hint_button.hpp"
#include "production/text_movement.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/screen_tutorial.hpp"

namespace kindling {
namespace {
using testing::CrewTest;
using testing::kFrame;

// Golden from the start, unlike a booster that has to be switched on. Tests point
// EconomyBoosters::Current at a local of this type, and the fixture's TearDown clears that
// pointer.
struct GoldenSticks : EconomyBoosters {
  bool golden = true;
  bool IsGoldenWaterBoosterActive() const override { return golden; }
  void ShowMultiplierText(std::string_view) override {}
};

class RosterTest : public CrewTest {
 protected:
  void Build(Scene& s) override {
    CrewTest::Build(s);
    s.CreateObject("DataManager").AddComponent<DataManager>();
  }
  // Counts workers already brought into play, not the pool, whose members exist from
  // SpawnEmployees on.
  int InPlay() const { return static_cast<int>(roster->spawnedEmployees.size()); }
};

TEST_F(RosterTest, SavedCrewComesIntoPlayOneEveryFifthOfASecondNamedInPoolOrder) {
  app.Store().SetInt("TotalEmployeeUnlocked", 3);
  poolSize = 5;
  Load();
  roster->SpawnEmployees();
  ASSERT_EQ(roster->employeeList.size(), 5u);
  for (const EmployeeScript* worker : roster->employeeList) EXPECT_FALSE(worker->Object().IsOn());
  EXPECT_EQ(roster->maxEmployeesInScene, spawner->maxEmployees);
  // Samples sit just before and after each 0.2 s step. Every gap is rounded to frames on its own:
  // 0.18 s is 11 frames and the next 0.04 s is 2, so the second sample falls at 13 frames, about
  // 0.217 s, when the first worker is in.
  const std::vector<std::pair<double, int>> timeline{{0.18, 0}, {0.22, 1}, {0.38, 1}, {0.42, 2}, {0.62, 3}, {2.0, 3}};
  double now = 0;
  for (const auto& [at, inPlay] : timeline) {
    Seconds(at - now);
    now = at;
    EXPECT_EQ(InPlay(), inPlay) << "at " << at << " s";
  }
  for (int i = 0; i < 3; ++i) {
    const EmployeeScript& worker = *roster->spawnedEmployees[static_cast<std::size_t>(i)];
    EXPECT_EQ(worker.Object().name, "Employee " + std::to_string(i));
    EXPECT_TRUE(worker.Object().IsOn());
  }
  // The count stops at the saved crew of three, so the fourth pool member is still switched off
  // after two seconds.
  EXPECT_EQ(roster->activeEmployeeCount, 3);
  EXPECT_FALSE(roster->employeeList[3]->Object().IsOn());
}

TEST_F(RosterTest, PoolCapsTheCrewAndAHireComesThroughTheEconomy) {
  app.Store().SetInt("TotalEmployeeUnlocked", 7);
  poolSize = 4;
  Load();
  EXPECT_EQ(EconomyRoster::Current, roster);
  roster->SpawnEmployees();
  // Long enough for all seven saved workers at 0.2 s each (1.4 s), so a crew of four shows the
  // pool's limit and not a lack of time.
  Seconds(3);
  EXPECT_EQ(InPlay(), 4);  // the whole pool, and no more
  gm->GetEmployee();
  Seconds(1);
  EXPECT_EQ(InPlay(), 4);
  // With the whole pool in play the roster answers null, so a caller has to expect that.
  EXPECT_EQ(roster->GetEmployee(), nullptr);
}

TEST_F(RosterTest, AHireBringsOneMoreWorkerAFifthOfASecondLater) {
  poolSize = 3;
  Load();
  roster->SpawnEmployees();  // no saved crew: one worker
  Seconds(1);
  ASSERT_EQ(InPlay(), 1);
  gm->GetEmployee();
  // 11 frames, still short of the 0.2 s delay; the 2 frames that follow carry it past.
  Seconds(0.18);
  EXPECT_EQ(InPlay(), 1);
  Seconds(0.04);
  EXPECT_EQ(InPlay(), 2);
  EXPECT_EQ(queue->listOfEmployees.size(), 0u);  // no field: nobody is put into the line
}

TEST_F(RosterTest, FiftyFirstPopUpReusesTheFirstTextAndCashBurst) {
  Load();
  roster->SpawnEmployees();
  ASSERT_EQ(roster->ListOfText().size(), 50u);
  ASSERT_EQ(roster->CashShowerParticles().size(), 50u);
  SceneObject& slot = Main().CreateObject("Slot");
  // One more than the 50 pooled pairs. Pop-up 50 wraps to index 0 and moves the first pair from x
  // 0 to x 50, which leaves the count at 1 and the second text still at x 1. No frame runs in
  // between, so the texts have not begun to rise.
  for (int i = 0; i < 51; ++i) {
    slot.transform.SetLocalPosition({static_cast<float>(i), 0, 0});
    roster->ShowTextEffect(slot);
  }
  EXPECT_EQ(roster->Count(), 1);
  const TextMovement& first = *roster->ListOfText().front();
  const SceneObject& firstCash = *roster->CashShowerParticles().front();
  EXPECT_TRUE(first.Object().IsOn());
  EXPECT_TRUE(firstCash.IsOn());
  EXPECT_EQ(first.GetTransform().Position(), (Vec3{50, 1, 0}));
  EXPECT_EQ(firstCash.transform.Position(), (Vec3{50, 0.7f, 0}));
  EXPECT_EQ(roster->ListOfText()[1]->GetTransform().Position(), (Vec3{1, 1, 0}));
}

TEST_F(RosterTest, EarningTextShowsThePaidAmountRisesAndSwitchesItselfOff) {
  Load();
  roster->SpawnEmployees();
  // A stick's 500 times this factor of 2 gives the 1.0K below; golden sticks multiply it by
  // another 4, hence 4.0K.
  gm->permanentEarningFactor = 2;
  SceneObject& slot = Main().CreateObject("Slot");
  roster->ShowTextEffect(slot);
  const TextMovement& plain = *roster->ListOfText()[0];
  EXPECT_EQ(plain.earningText->text, "+1.0K");
  EXPECT_EQ(plain.earningText->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(plain.GoldenWaterFactor(), 1);

  GoldenSticks golden;
  // Set after the first pop-up, which therefore stays white and plain while the second one takes
  // the golden colour and factor.
  EconomyBoosters::Current = &golden;
  roster->ShowTextEffect(slot);
  const TextMovement& shiny = *roster->ListOfText()[1];
  EXPECT_EQ(shiny.earningText->text, "+4.0K");
  EXPECT_EQ(shiny.earningText->color, (Color{1.0f, 0.9215686f, 0.01568628f, 1.0f}));

  // The text climbs two units a second from height 1, so it is near 2 after 30 frames and already
  // fading. Another 27 frames bring it to 0.95 s, by which time it has switched itself off.
  Seconds(0.5);
  EXPECT_NEAR(plain.GetTransform().Position().y, 1.0f + 2.0f * 0.5f, 0.05f);
  EXPECT_LT(plain.earningText->color.a, 1.0f);
  Seconds(0.45);
  EXPECT_FALSE(plain.Object().IsOn());
}

TEST_F(RosterTest, DanceReachesOnlyWorkersInPlay) {
  poolSize = 4;
  app.Store().SetInt("TotalEmployeeUnlocked", 2);
  Load();
  roster->SpawnEmployees();
  Seconds(1);
  roster->PlayDanceAnimationForEveryCharacter();
  // Listed in pool order. The last two were not brought into play and keep the Backward state they
  // were made with.
  const std::vector<EmployeeScript::State> expected{EmployeeScript::State::Dance, EmployeeScript::State::Dance,
                                                    EmployeeScript::State::Backward, EmployeeScript::State::Backward};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(roster->employeeList[i]->employeeState, expected[i]) << i;
}

// Counts the hire hint and swallows the other tutorial calls.
struct HintRecorder : ScreenTutorial {
  int hireHints = 0;
  void ActiveHireMoreWorkerPanel() override { ++hireHints; }
  void HideHireWorkerTutorialPanel() override {}
  void HiringAtMaximum() override {}
  void ActiveLevelPanel() override {}
  void HideLevelTutorialPanel() override {}
};

TEST_F(RosterTest, HireButtonHintsAtHiringOnlyWhileTheHireTrackIsAtItsFirstStep) {
  // Steps 0 and 1 both bring the hint and step 2 does not. Each case loads a fresh scene, and the
  // button is added after the step is set so that its first frame sees the value under test.
  for (const auto& [countIndex, hints] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 0}}) {
    Load();
    HintRecorder tutorial;
    GamePlayGui& screen = Main().CreateObject("Screen").AddComponent<GamePlayGui>();
    screen.tutorialManager = &tutorial;
    app.Frame(kFrame);  // the game manager has loaded progress: now set the step under test
    gm->countIndex = countIndex;
    Main().CreateObject("HireButton").AddComponent<HiringHintButton>();
    app.Frame(kFrame);
    EXPECT_EQ(tutorial.hireHints, hints) << "hire step " << countIndex;
    // The recorder dies at the end of this pass while the screen lives on in the scene, so the
    // pointer must be cleared first.
    screen.tutorialManager = nullptr;
  }
}

}  // namespace
}  // namespace kindling
