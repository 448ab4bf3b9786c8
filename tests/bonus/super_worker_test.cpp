#include <gtest/gtest.h>

#include "../production/field_fixture.hpp"
#include "bonus/super_worker.hpp"
#include "bonus/super_worker_manager.hpp"
#include "production/match_script.hpp"
#include "scenes/super_worker_builder.hpp"

namespace kindling::testing {
namespace {

class SuperWorkerRun : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Preferences::Instance().levels_order_string = "1";
    extraBuild = [](Scene& s) { BuildSuperWorker(s); };
  }


  // Twenty free slots and 65 sticks to throw: every slot is laid and paid once, no stick is
  // left in the air and the worker walks back once the figure is complete.
  void FillTwentySlots(std::size_t pool, float speed) {
    Use({SmallLevel(1, 20)});
    Start();
    SuperWorkerManager& manager = *SuperWorkerManager::Instance;
    ASSERT_TRUE(manager.IsReady());
    manager.bulletList.resize(pool);
    for (MatchScript* stick : manager.bulletList) stick->speed = speed;
    const double before = gm->totalMoney.ToDouble();
    manager.SpawnSuperWorker();
    EXPECT_EQ(manager.superWorker->workerState, WorkerState::Forward);
    Seconds(120);
    FieldCropsScript& figure = Figure();
    for (std::size_t i = 0; i < figure.singleCrops.size(); ++i) EXPECT_TRUE(figure.singleCrops[i]->IsOn()) << i;
    EXPECT_TRUE(figure.isCompleted);
    EXPECT_DOUBLE_EQ(gm->totalMoney.ToDouble() - before, 20 * gm->RewardMoney().ToDouble());
    for (MatchScript* stick : manager.bulletList) EXPECT_FALSE(stick->Object().IsOn());
    EXPECT_FALSE(manager.superWorker->Object().IsOn());
    EXPECT_EQ(manager.superWorker->workerState, WorkerState::None);
  }
};

TEST_F(SuperWorkerRun, FillsTheFigureWithEveryStickPaidAndNoHole) { FillTwentySlots(8, 12.0f); }

// A small pool of slow sticks: a stick still flying to its slot is never sent off again (its
// slot would stay empty while the figure counts as complete).
TEST_F(SuperWorkerRun, ASmallPoolWaitsForItsSticksToLand) { FillTwentySlots(2, 1.5f); }

TEST_F(SuperWorkerRun, NoPoolAndNoVisitWhenTheBonusIsOff) {
  Preferences::Instance().bonus_super = 0;
  Use({SmallLevel(1, 5)});
  Start();
  SuperWorkerManager::Instance->SpawnSuperWorker();
  Seconds(5);
  EXPECT_FALSE(SuperWorkerManager::Instance->superWorker->Object().IsOn());
  EXPECT_EQ(Figure().readyMatchIndex, 0);
}

}  // namespace
}  // namespace kindling::testing
