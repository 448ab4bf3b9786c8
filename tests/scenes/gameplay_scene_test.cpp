/*
 * Loads the registered scenes through App with a seeded store and checks which level is chosen,
 * what laid sticks pay and what a pause saves. Start writes the progress, loads the start scene
 * and waits for GamePlay; Frames then steps the game, and the tests read the managers and the
 * store. Preferences and LoadScene::AbLoaded are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_manager.hpp"
#include "production/employee_script.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/play_run.hpp"

namespace kindling {
namespace {

// The real game with the shipped levels; saved progress is set before the first scene runs.
class GamePlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    RegisterGameScenes(app.scenes);
  }
  void TearDown() override { LoadScene::AbLoaded = false; }
  // The store has to be filled before LoadNow, because the level is picked from it while the
  // scenes load. Preferences set by a test before this call stay in force, apart from the consent
  // flag.
  void Start(int progress, int workers = 1) {
    app.Store().SetInt("IsFirstTimeStart", 1);
    app.Store().SetInt("CurrentProgressLevel", progress);
    app.Store().SetInt("TotalEmployeeUnlocked", workers);
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
    ASSERT_TRUE(automation.Execute("wait-scene GamePlay 10").empty());
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) run.Frame();
  }
  FieldCropsScript& Figure() { return *FieldManager::Instance->fieldsScript->fieldCropsScript; }
  int Progress() { return app.Store().GetInt("CurrentProgressLevel"); }

  App app;
  Automation automation{app, nullptr};
  PlayRun run{app, nullptr};
};

// Positions count from 0: with "5,2,7", position 1 plays level 2, while position 3 is past the
// three entries, so level 5 is played and 0 is saved back.
TEST_F(GamePlayScene, TheLevelComesFromTheOrderAndTheSavedPositionAndWrapsPastTheEnd) {
  const struct {
    const char* order;
    int progress;
    int level;
    int savedProgress;
  } cases[] = {
      {"5,2,7", 1, 2, 1},
      {"5,2,7", 3, 5, 0},  // past the end: the order starts again
      {"5,2,7", 2, 7, 2},
      {"5,999,7", 1, 7, 2},  // no such template: the next entry is played
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " at " + std::to_string(c.progress));
    Preferences::Instance().levels_order_string = c.order;
    Start(c.progress);
    EXPECT_EQ(GameManager::Instance->currentLoadLevel, c.level);
    EXPECT_EQ(GameManager::Instance->currentPlayingLevelString, "Level-" + std::to_string(c.level));
    EXPECT_EQ(Progress(), c.savedProgress);
    EXPECT_FALSE(LoadScene::instance->activeObject->IsOn());  // level activation hid the loading screen
    // The next case calls Start on the same App, so the scenes of this one have to go first.
    app.scenes.UnloadAll();
  }
}

TEST_F(GamePlayScene, AfterTheLastLevelOfTheOrderTheNextLevelIsTheFirst) {
  Start(32);  // the default order's last entry, level 1
  EXPECT_EQ(GameManager::Instance->currentLoadLevel, 1);
  // NextLevel only moves the saved position to 33, one past the last entry; the wrap to 0 comes
  // when the level is loaded during the advance.
  GameManager::Instance->NextLevel();
  EXPECT_EQ(Progress(), 33);
  EXPECT_TRUE(automation.Execute("advance 1").empty());
  EXPECT_EQ(GameManager::Instance->currentLoadLevel, 33);
  EXPECT_EQ(Progress(), 0);
  EXPECT_EQ(Figure().readyMatchIndex, 0);
}

TEST_F(GamePlayScene, TenWorkersLayAWholeFigureAndEachStickPaysTheEarning) {
  Start(0, 10);  // level 33, the first of the order
  const int slots = Figure().SlotCount();
  ASSERT_GT(slots, 0);
  // The cap of 216,000 frames turns a level that never completes into a failed assert instead of
  // an endless loop.
  for (int frame = 0; frame < 60 * 3600 && !GameManager::Instance->IsLevelIsCompleted(); ++frame) Frames(1);
  ASSERT_TRUE(GameManager::Instance->IsLevelIsCompleted());
  Frames(600);  // workers already dropping still lay their sticks
  EXPECT_EQ(run.SticksLaid(), static_cast<std::uint64_t>(slots));
  EXPECT_DOUBLE_EQ(GameManager::Instance->totalMoney.Purge(), slots * 500.0);
  EXPECT_EQ(run.LevelsCompleted(), 1);
}

TEST_F(GamePlayScene, APauseSavesTheSticksBeingCarriedAsNotYetLaid) {
  Start(0, 10);
  int carried = 0;
  for (int frame = 0; frame < 60 * 600 && carried < 2; ++frame) {
    Frames(1);
    // Counted afresh every frame, so the loop ends only when two sticks are carried at the same
    // moment.
    carried = 0;
    for (EmployeeScript* worker : EmployeeManager::Instance->employeeList) carried += worker->IsCarried() ? 1 : 0;
  }
  ASSERT_GE(carried, 2);
  int on = 0;
  for (const SceneObject* slot : Figure().singleCrops) on += slot->IsOn() ? 1 : 0;
  app.Pause(true);
  EXPECT_EQ(app.Store().GetInt("CurrentStickIndex"), on);
  // With 10 sticks on and 2 carried, at least 12 have been handed out, yet the saved index must be
  // 10.
  EXPECT_GE(Figure().readyMatchIndex, on + carried);
  EXPECT_DOUBLE_EQ(DataManager::Instance->TotalMoney().Purge(), GameManager::Instance->totalMoney.Purge());
}

}  // namespace
}  // namespace kindling
