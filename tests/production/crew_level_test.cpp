#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_manager.hpp"
#include "crew_fixture.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/fields_script.hpp"
#include "production/reload_box_base.hpp"
#include "scenes/level_instance_builder.hpp"

namespace kindling {
namespace {
using testing::CrewTest;

struct SwitchableGolden : EconomyBoosters {
  bool golden = false;
  bool IsGoldenWaterBoosterActive() const override { return golden; }
  void ShowMultiplierText(std::string_view) override {}
};

// A small stick level: a row of slots north of the box, a 12-point line running south from the
// pick-up place, one exit point west and a gathering circle beyond the figure.
LevelTemplate SmallLevel(int slots) {
  LevelTemplate level;
  level.number = 1;
  level.name = "small";
  for (int i = 0; i < slots; ++i) {
    LevelSlot slot;
    slot.position = {0.5f * static_cast<float>(i), 0, 5};
    level.slots.push_back(slot);
  }
  level.box.position = {3, 0, -1};
  for (int i = 0; i < 12; ++i) level.paths.pathTowardsMatchStick.push_back({2, 0, -1 - 0.75f * static_cast<float>(i)});
  level.paths.exitBasePoint = {{-1, 0, 0}};
  level.paths.endTarget = {2, 0, 8};
  for (int i = 0; i < 12; ++i) level.finalDestinationPoints.push_back({static_cast<float>(i) - 4, 0, 10});
  level.centerPoint = {2, 0, 5};
  return level;
}

// The crew on a real level instance: the roster's pool, the line with its pick-up trigger and
// the figure, activated in the field manager's order (fill the box, then the workers).
class CrewLevelTest : public CrewTest {
 protected:
  void Build(Scene& s) override {
    CrewTest::Build(s);
    s.CreateObject("DataManager").AddComponent<DataManager>();
    s.CreateObject("FieldManager").AddComponent<FieldManager>();
  }
  void Start(int slots, int crew, bool pickUpTrigger = true) {
    // Each start is a new level, as after the next-level button: the count starts again.
    if (figure) {
      figure->isNextPressed = true;
      app.Store().SetInt("CurrentStickIndex", 0);
    }
    // A saved game with this crew (a crew without the start flag would be damage).
    app.Store().SetInt("IsFirstTimeStart", 1);
    app.Store().SetString("TotalMoney", Money(0.0).ToJson());
    app.Store().SetInt("TotalEmployeeUnlocked", crew);
    Load();
    // The loaded speed, which the game manager's first frame sets the workers' pace from.
    gm->employeeSpeed = gm->currentSpeed = 6;
    SceneObject& root = Copy(LevelInstanceTemplate(SmallLevel(slots)), Main());
    field = root.GetComponent<FieldsScript>();
    figure = field->fieldCropsScript;
    if (pickUpTrigger) AddPickUpTrigger(*field->fieldPathScript->pathTowardsMatchStick.front());
    FieldManager::Instance->fieldsScript = field;
    field->reloadBoxBase->ShowStick();
    roster->SpawnEmployees();
  }
  // Runs until `done` holds or `limit` game seconds pass; the seconds taken, or -1.
  template <class F>
  double RunUntil(F done, double limit) {
    for (int frame = 1; frame <= static_cast<int>(limit / testing::kFrame); ++frame) {
      app.Frame(testing::kFrame);
      if (done()) return frame * testing::kFrame;
    }
    return -1;
  }
  EmployeeScript& Worker(int i) { return *roster->employeeList[static_cast<std::size_t>(i)]; }
  int SlotsOn() const {
    int on = 0;
    for (const SceneObject* slot : figure->singleCrops) on += slot->IsOn() ? 1 : 0;
    return on;
  }

  FieldsScript* field = nullptr;
  FieldCropsScript* figure = nullptr;
};

TEST_F(CrewLevelTest, WholeLevelIsLaidAndPaidAndTheCrewGathersInItsPlaces) {
  constexpr int kSlots = 12;
  Start(kSlots, 3);
  const double seconds = RunUntil([&] { return gm->IsLevelIsCompleted() && roster->finalPositionReached(); }, 600);
  ASSERT_GT(seconds, 0) << "laid " << figure->readyMatchIndex << " of " << kSlots;
  EXPECT_EQ(gm->totalMoney.Purge(), kSlots * 500.0);
  EXPECT_EQ(SlotsOn(), kSlots);
  EXPECT_TRUE(figure->burnAbleObject->IsOn());
  EXPECT_FALSE(figure->mainObject->IsOn());
  EXPECT_EQ(roster->Count(), kSlots);  // one pop-up per stick
  // Worker k of the first ten walks the circle's first k points and stands on the k-th.
  for (int i = 0; i < 3; ++i) {
    const EmployeeScript& worker = Worker(i);
    EXPECT_EQ(worker.finalPoints.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(worker.employeeState, EmployeeScript::State::Idle);
    EXPECT_LT(Distance(worker.GetTransform().Position(), figure->finalDestinationPoints[static_cast<std::size_t>(i)]->transform.Position()),
              EmployeeScript::kReachDistance);
    EXPECT_TRUE(worker.Object().IsOn());
  }
}

TEST_F(CrewLevelTest, FirstDropOfTheLastSlotsCompletesADroppingWorkerStillGetsPaidACarrierDoesNot) {
  Start(3, 3, false);
  RunUntil([&] { return roster->spawnedEmployees.size() == 3; }, 2);
  // Two workers right by their slots, one far off; each gets the next slot in turn.
  const std::vector<Vec3> from{{0, 0, 4.6f}, {0.5f, 0, 4.4f}, {1, 0, -6}};
  for (int i = 0; i < 3; ++i) {
    Worker(i).GetTransform().SetPosition(from[static_cast<std::size_t>(i)]);
    Worker(i).ReadyToMoveTowardTarget();
    EXPECT_EQ(Worker(i).TargetObject(), figure->singleCrops[static_cast<std::size_t>(i)]);
  }
  ASSERT_GT(RunUntil([&] { return gm->IsLevelIsCompleted(); }, 5), 0);
  EXPECT_EQ(gm->totalMoney.Purge(), 500.0);
  // The second worker was already putting its stick down: it lays it and is paid.
  ASSERT_GT(RunUntil([&] { return gm->totalMoney.Purge() == 1000.0; }, 2), 0);
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(gm->totalMoney.Purge(), 1000.0);
  EXPECT_TRUE(figure->singleCrops[1]->IsOn());
  EXPECT_FALSE(figure->singleCrops[2]->IsOn());  // the carrier was sent home, stick and all
  EXPECT_FALSE(Worker(2).stickMeshFilter->IsOn());
  for (int i = 0; i < 3; ++i) EXPECT_NE(Worker(i).employeeState, EmployeeScript::State::Exit) << i;
  EXPECT_TRUE(figure->burnAbleObject->IsOn());
}

TEST_F(CrewLevelTest, WorkerLetGoWithNoSlotLeftTakesABoxStickAndWaitsEmptyHanded) {
  Start(2, 3, false);
  RunUntil([&] { return roster->spawnedEmployees.size() == 3; }, 2);
  Worker(0).ReadyToMoveTowardTarget();
  Worker(1).ReadyToMoveTowardTarget();
  const int boxBefore = field->reloadBoxBase->currentIndex;
  EmployeeScript& late = Worker(2);
  late.ReadyToMoveTowardTarget();
  EXPECT_EQ(field->reloadBoxBase->currentIndex, boxBefore + 1);
  EXPECT_EQ(late.TargetObject(), nullptr);
  EXPECT_FALSE(late.IsCarried());
  EXPECT_FALSE(late.stickMeshFilter->IsOn());
  EXPECT_EQ(late.employeeState, EmployeeScript::State::Backward);
  EXPECT_EQ(late.currentIndex, 0);
  RunUntil([&] { return Distance(late.GetTransform().Position(), field->fieldPathScript->pathTowardsMatchStick[0]->transform.Position()) < 0.1f; }, 10);
  EXPECT_LT(Distance(late.GetTransform().Position(), field->fieldPathScript->pathTowardsMatchStick[0]->transform.Position()), 0.1f);
}

TEST_F(CrewLevelTest, ResumedFigurePastItsEndSendsLaterWorkersStraightHomeAndTheEleventhLeaves) {
  poolSize = 11;
  app.Store().SetInt("CurrentStickIndex", 9);
  Start(4, 11);
  const int boxBefore = field->reloadBoxBase->currentIndex;
  ASSERT_GT(RunUntil([&] { return roster->spawnedEmployees.size() == 11 && roster->finalPositionReached(); }, 120), 0);
  EXPECT_EQ(SlotsOn(), 4);
  EXPECT_TRUE(figure->isCompleted);
  EXPECT_EQ(gm->totalMoney.Purge(), 0.0);
  EXPECT_EQ(field->reloadBoxBase->currentIndex, boxBefore);  // nobody went to work
  EXPECT_EQ(Worker(9).finalPoints.size(), 10u);
  const EmployeeScript& eleventh = Worker(10);
  EXPECT_EQ(eleventh.finalPoints, (RecycledVector<SceneObject*>{figure->finalDestinationPoints.back()}));
  EXPECT_FALSE(eleventh.isMoveInCircle);
  EXPECT_FALSE(eleventh.Object().IsOn());
  EXPECT_TRUE(Worker(9).Object().IsOn());
}

TEST_F(CrewLevelTest, GoldenSticksPayByTheBoosterAtLandingAndGlowByItAtPickUp) {
  struct Case {
    int newGoldenEffect;
    bool atPickUp;
    bool atLanding;
    bool glowing;
    double paid;
  };
  const std::vector<Case> cases{
      {1, true, false, true, 500.0},
      {1, false, true, false, 2000.0},
      {0, true, true, false, 2000.0},  // without the tunable the glow is never touched
  };
  SwitchableGolden boosters;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tunable " << c.newGoldenEffect << ", golden " << c.atPickUp << " -> " << c.atLanding);
    Preferences::Instance().new_golden_effect = c.newGoldenEffect;
    EconomyBoosters::Current = &boosters;
    Start(1, 1, false);
    RunUntil([&] { return !roster->spawnedEmployees.empty(); }, 1);
    EmployeeScript& worker = Worker(0);
    const double before = gm->totalMoney.Purge();  // saved money carries over between cases
    boosters.golden = c.atPickUp;
    worker.ReadyToMoveTowardTarget();
    EXPECT_EQ(worker.goldenEffect->IsOn(), c.glowing);
    boosters.golden = c.atLanding;
    ASSERT_GT(RunUntil([&] { return gm->IsLevelIsCompleted(); }, 20), 0);
    EXPECT_EQ(gm->totalMoney.Purge() - before, c.paid);
  }
}

TEST_F(CrewLevelTest, OnceTheHireButtonHasHiredNewWorkersAppearAtTheFieldsMarker) {
  Preferences::Instance().new_ui_effects = 1;
  Start(5, 1, false);
  ASSERT_NE(field->newWorkerSpawnPosition, nullptr);
  const Vec3 marker = field->newWorkerSpawnPosition->transform.Position();
  const Vec3 spawnPoint = spawner->spawnPoint->transform.Position();
  // Where each one stands on its first frame in play, one walking step at most from its start.
  const auto firstPlace = [&](std::size_t count) {
    RunUntil([&] { return roster->spawnedEmployees.size() == count; }, 1);
    return roster->spawnedEmployees.back()->GetTransform().Position();
  };
  EXPECT_LT(Distance(firstPlace(1), spawnPoint), 0.15f);
  gm->isHiring = true;
  gm->GetEmployee();
  EXPECT_LT(Distance(firstPlace(2), marker), 0.15f);
  gm->GetEmployee();
  EXPECT_LT(Distance(firstPlace(3), marker), 0.15f);
}

}  // namespace
}  // namespace kindling
