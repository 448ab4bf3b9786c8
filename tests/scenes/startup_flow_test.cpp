/*
 * Follows the shipped game from its first scene into GamePlay, and then across two level changes.
 * Scene waits and state queries go through automation, while the level change is called directly
 * on the game manager. A null reply from `Run` means that the command had nothing to report.
 */
#include <gtest/gtest.h>

#include <string>

#include "../services/running_game.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"

namespace kindling {
namespace {

// The real game from its first scene.
using StartupFlow = testing::ShippedGame;

TEST_F(StartupFlow, TheGameGoesFromItsFirstSceneThroughTheLoadingScreenIntoAPlayableLevel) {
  EXPECT_TRUE(Run("wait-scene Startup").is_null());
  // The waits follow the order of the scenes, so the loading scene has to be seen before GamePlay
  // is waited for.
  EXPECT_TRUE(Run("wait-scene singletonScene 1").is_null());
  EXPECT_TRUE(Run("wait-scene GamePlay 10").is_null()) << Run("state").dump();
  EXPECT_FALSE(automation.HadError());

  const nlohmann::json state = Run("state");
  EXPECT_TRUE(state["GameManager"]["dataLoaded"].get<bool>());
  EXPECT_TRUE(state["LoadScene"]["AbLoaded"].get<bool>());
  EXPECT_EQ(state["Preferences"]["session_count"], 1);
  EXPECT_EQ(DataManager::Instance->IsFirstTimeStart(), 1);
  // The first start stored the tunables.
  EXPECT_EQ(app.Store().GetInt("isOneTimeDataSet"), 1);
}

TEST_F(StartupFlow, EveryNextLevelReloadsTheGameplaySceneThroughTheLoadingScreen) {
  ASSERT_TRUE(Run("wait-scene GamePlay 10").is_null());
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE(level);
    // A different amount per level, 1000 and then 2000, so a value left from the previous round
    // cannot pass the check after the reload.
    GameManager::Instance->totalMoney = Money(1000.0 * level);
    GameManager::Instance->NextLevel();
    EXPECT_TRUE(Run("state LoadScene")["LoadScene"]["active"].get<bool>());
    EXPECT_TRUE(Run("advance 1").is_null());
    // A fresh level: the money came back through the store.
    const nlohmann::json gm = Run("state GameManager")["GameManager"];
    EXPECT_DOUBLE_EQ(gm["totalMoney"]["full"].get<double>(), 1000.0 * level);
    EXPECT_EQ(DataManager::Instance->CurrentProgressLevel(), level);
    EXPECT_EQ(app.scenes.ActiveName(), "GamePlay");
    // A low frame count shows that the scene was loaded anew and has not simply kept running.
    EXPECT_LT(app.scenes.ActiveSceneFrames(), 60u);
  }
}

}  // namespace
}  // namespace kindling
