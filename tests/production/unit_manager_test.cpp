#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_script.hpp"
#include "production/unit_manager.hpp"

namespace kindling {
namespace {
constexpr double kFrame = 1.0 / 60.0;

// The line on its own: bare workers, no field, so a release only takes the head off the line.
class WorkQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes.Register("GamePlay", [this](Scene& s) {
      gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
      queue = &s.CreateObject("UnitManager").AddComponent<UnitManager>();
      for (int i = 0; i < 8; ++i) workers.push_back(&s.CreateObject("Employee").AddComponent<EmployeeScript>());
    });
    app.scenes.LoadNow("GamePlay");
  }
  void Line(int count) {
    for (int i = 0; i < count; ++i) queue->AddToQueue(*workers[static_cast<std::size_t>(i)], true);
  }
  // Game seconds from the arrival at the pick-up place to the head's release; -1 if none in 30 s.
  double ArriveAndWaitForRelease() {
    const std::size_t before = queue->listOfEmployees.size();
    queue->StartWorking();
    for (int frame = 1; frame <= 1800; ++frame) {
      app.Frame(kFrame);
      if (queue->listOfEmployees.size() < before) return frame * kFrame;
    }
    return -1;
  }

  App app;
  GameManager* gm = nullptr;
  UnitManager* queue = nullptr;
  std::vector<EmployeeScript*> workers;
};

TEST_F(WorkQueueTest, ReleaseRateClimbsWhileMoreThanFiveWaitAndNeverDropsBelowOne) {
  Line(8);
  const std::vector<float> expected{1.5f, 2.0f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t release = 0; release < expected.size(); ++release) {
    ASSERT_GT(ArriveAndWaitForRelease(), 0) << "release " << release;
    EXPECT_FLOAT_EQ(queue->waitingFactor, expected[release]) << "after release " << release;
  }
  EXPECT_TRUE(queue->listOfEmployees.empty());
}

TEST_F(WorkQueueTest, CountdownRunsAtBoostAndTapRatesAndRestartsFromTimeToComplete) {
  Line(2);
  // The first release of a scene waits only for the short initial countdown.
  EXPECT_NEAR(ArriveAndWaitForRelease(), 0.1, 2 * kFrame);
  EXPECT_FALSE(queue->IsStart());
  EXPECT_FLOAT_EQ(queue->Time(), 3.0f);
  EXPECT_FLOAT_EQ(queue->waitingFactor, 1.0f);
  gm->boostFactor = 2.0f;
  EXPECT_NEAR(ArriveAndWaitForRelease(), 1.5, 2 * kFrame);
}

TEST_F(WorkQueueTest, NobodyLeavesUntilAWorkerReachesThePickUpPlace) {
  Line(3);
  for (int i = 0; i < 600; ++i) app.Frame(kFrame);
  EXPECT_EQ(queue->listOfEmployees.size(), 3u);
  // A countdown that ran out is not restarted by the release itself.
  ASSERT_GT(ArriveAndWaitForRelease(), 0);
  for (int i = 0; i < 600; ++i) app.Frame(kFrame);
  EXPECT_EQ(queue->listOfEmployees.size(), 2u);
}

TEST_F(WorkQueueTest, NewWorkersEnterAtPointTenReturningOnesKeepTheirPointAndAllMoveUp) {
  Line(2);
  EmployeeScript& returning = *workers[2];
  returning.currentIndex = 12;
  queue->AddToQueue(returning, false);
  EXPECT_EQ(workers[0]->currentIndex, 10);
  EXPECT_EQ(workers[1]->currentIndex, 10);
  EXPECT_EQ(workers[1]->TargetIndex(), 1);
  EXPECT_EQ(returning.currentIndex, 12);
  EXPECT_EQ(returning.TargetIndex(), 2);
  ASSERT_GT(ArriveAndWaitForRelease(), 0);
  EXPECT_EQ(queue->listOfEmployees, (std::vector<EmployeeScript*>{workers[1], &returning}));
  EXPECT_EQ(workers[1]->TargetIndex(), 0);
  EXPECT_EQ(returning.TargetIndex(), 1);
}

}  // namespace
}  // namespace kindling
