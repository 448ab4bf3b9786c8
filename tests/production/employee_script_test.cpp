/*
 * Exercises a single worker outside the roster: its walk along the line, its way to the gathering
 * place, its celebrations and its footprints. SetUp loads the crew scene, copies a worker from the
 * template and gives it a straight line of points. SpawnEmployees is not called here, so the tests
 * have to call CustomUpdate themselves, mostly through Drive, which pairs it with an app frame.
 * Fields such as the state and the gathering points are set directly before the worker is stepped.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "crew_fixture.hpp"
#include "platform/anim/animator.hpp"
#include "platform/scene/object_template.hpp"
#include "production/foot_steps.hpp"

namespace kindling {
namespace {
using testing::CrewTest;

// One worker copied from the real template, driven by hand, with a line of 11 points along x.
class WorkerTest : public CrewTest {
 protected:
  void SetUp() override {
    CrewTest::SetUp();
    Load();
    // Goes through the script to the object that carries it, since that is the one the tests move
    // and switch. The start at x 10 is also the last point of the line built below.
    worker = &Copy(MakeWorkerTemplate(), Main(), {10, 0, 0}).GetComponent<EmployeeScript>()->Object();
    script = worker->GetComponent<EmployeeScript>();
    for (int i = 0; i < 11; ++i) {
      SceneObject& point = Main().CreateObject("Line " + std::to_string(i));
      point.transform.SetLocalPosition({static_cast<float>(i), 0, 0});
      script->pathTowardsMatchStick.push_back(&point);
    }
  }
  // The worker decides its step before the frame runs. 600 frames are ten game seconds, ample for
  // the short distances used here.
  void Drive(int frames) {
    for (int i = 0; i < frames; ++i) {
      script->CustomUpdate();
      app.Frame(testing::kFrame);
    }
  }

  SceneObject* worker = nullptr;
  EmployeeScript* script = nullptr;
};

TEST_F(WorkerTest, WalksUpTheLineToItsPlaceAndStandsThere) {
  // Place 3 is at x 3, seven units down the line from the start, so the index has to fall from 10
  // to 3.
  script->UpdatePositionInQueue(3, 10, true);
  Drive(600);
  EXPECT_EQ(script->currentIndex, 3);
  EXPECT_NEAR(Distance(worker->transform.Position(), {3, 0, 0}), 0.0f, 0.1f);
  EXPECT_TRUE(worker->GetComponent<Animator>()->IsInState("Idle"));
}

TEST_F(WorkerTest, APlaceBeyondTheLineLeavesTheWorkerWhereItEntered) {
  // The line has points 0 to 10, so place 14 has none. The index stays at 10 and the worker does
  // not walk.
  script->UpdatePositionInQueue(14, 10, true);
  Drive(600);
  EXPECT_EQ(script->currentIndex, 10);
  EXPECT_NEAR(Distance(worker->transform.Position(), {10, 0, 0}), 0.0f, 0.1f);
}

TEST_F(WorkerTest, WorkerBeyondTheCircleIsSwitchedOffOnArrivalAndStillEndsItsTurn) {
  SceneObject& last = Main().CreateObject("Gathering");
  // Only 0.1 from the worker, so a single CustomUpdate already counts as arrival.
  last.transform.SetLocalPosition({10.1f, 0, 0});
  SceneObject& center = Main().CreateObject("Center");
  center.transform.SetLocalPosition({10, 0, 5});
  script->finalPoints = {&last};
  script->SetCenterPosition(&center);
  script->isMoveInCircle = false;
  script->employeeState = EmployeeScript::State::MoveInCircle;
  script->CustomUpdate();
  EXPECT_EQ(script->employeeState, EmployeeScript::State::Idle);
  EXPECT_FALSE(worker->IsOn());
  EXPECT_FALSE(script->finalPositionReached);
  // The turn towards the centre runs on app frames alone, without CustomUpdate, and goes on
  // although the object is off. The reached flag follows the turn, so a roster waiting for
  // everyone is not held up by a worker that left.
  for (int i = 0; i < 20; ++i) app.Frame(testing::kFrame);
  EXPECT_TRUE(script->finalPositionReached);
  EXPECT_NEAR(Dot(worker->transform.Forward(), Vec3::Forward()), 1.0f, 0.01f);
}

TEST_F(WorkerTest, GatheringWalksTheSharePointByPointThenFacesTheFigure) {
  // The speed, home and circle points are all in place before SetGoToHome starts the walk. The
  // route goes by home at x 10 and then x 12, 13 and 14, ending on index 2, the last of the three
  // points.
  gm->currentSpeed = 5;
  SceneObject& home = Main().CreateObject("Home");
  home.transform.SetLocalPosition({10, 0, 3});
  script->finalDestination = &home;
  std::vector<SceneObject*> circle;
  for (int i = 0; i < 3; ++i) {
    SceneObject& p = Main().CreateObject("Circle");
    p.transform.SetLocalPosition({12.0f + i, 0, 3});
    circle.push_back(&p);
  }
  script->finalPoints.assign(circle.begin(), circle.end());
  script->isMoveInCircle = true;
  script->SetGoToHome();
  EXPECT_EQ(script->employeeState, EmployeeScript::State::GoingToHome);
  Drive(600);
  EXPECT_EQ(script->employeeState, EmployeeScript::State::Idle);
  EXPECT_EQ(script->finalDestinationIndex, 2);
  EXPECT_TRUE(script->finalPositionReached);
  EXPECT_TRUE(worker->IsOn());
  EXPECT_NEAR(Distance(worker->transform.Position(), {14, 0, 3}), 0.0f, 0.2f);
}

TEST_F(WorkerTest, EachCelebrationIsPickedAboutAQuarterOfTheTime) {
  const Animator& animator = *worker->GetComponent<Animator>();
  std::map<std::string, int> picks;
  constexpr int kDances = 4000;
  for (int i = 0; i < kDances; ++i) {
    script->PlayCelebration();
    ++picks[std::string(animator.CurrentState(0))];
    // Both animation layers must play the same dance.
    EXPECT_EQ(animator.CurrentState(1), animator.CurrentState(0));
  }
  // Checked first because looking up a missing name in the map below would add it with a count of
  // zero.
  ASSERT_EQ(picks.size(), 4u);
  for (const char* name : {"Cheering", "Excited", "SambaDance", "GangamStyle"}) {
    // Expects 1000 of each, give or take 200. With even, independent picks the spread is about 27,
    // so chance alone will practically not fail this.
    EXPECT_NEAR(picks[name], kDances / 4, kDances / 20) << name;
  }
}

TEST_F(WorkerTest, FootprintsReuseTheirFourMarksInTurn) {
  FootSteps& steps = *worker->GetComponent<FootSteps>();
  SceneObject& parent = *Main().Find("FootStepParent");
  ASSERT_EQ(parent.Children().size(), 4u);
  for (const SceneObject* mark : parent.Children()) EXPECT_FALSE(mark->IsOn());
  // The walk clip raises the feet: a fresh worker walks in.
  worker->GetComponent<Animator>()->Advance(0.35f);
  EXPECT_EQ(steps.index, 2);
  // Five placements over four marks force one reuse: from index 2 they end at index 3, with the
  // worker at z 4.
  for (int i = 0; i < 5; ++i) {
    worker->transform.SetLocalPosition(worker->transform.LocalPosition().WithZ(static_cast<float>(i)));
    steps.PlaceFoot1();
  }
  EXPECT_EQ(steps.index, 3);
  int on = 0;
  for (const SceneObject* mark : parent.Children()) on += mark->IsOn() ? 1 : 0;
  EXPECT_EQ(on, 4);
  // Marks 2, 3, 0, 1, 2 in turn: the last placement moved mark 2 again, mark 0 holds the third.
  EXPECT_NEAR(steps.listOfFootEffects[2]->transform.Position().z, steps.Foot1->transform.Position().z, 1e-5f);
  // Mark 0 was set down when the worker stood at z 2 and did not follow it further. Taking that 2
  // away leaves the foot's own offset.
  EXPECT_NEAR(steps.listOfFootEffects[0]->transform.Position().z - 2.0f, steps.Foot1->transform.LocalPosition().z, 1e-5f);
}

TEST_F(WorkerTest, AStateOutsideTheEnumerationIsAnError) {
  // This number has to stay outside the enumeration; if the states ever grow to include it, pick a
  // larger one.
  script->employeeState = static_cast<EmployeeScript::State>(10);
  EXPECT_THROW(script->CustomUpdate(), std::out_of_range);
}

}  // namespace
}  // namespace kindling
