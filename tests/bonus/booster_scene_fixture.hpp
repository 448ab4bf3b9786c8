#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bonus/booster_manager.hpp"
#include "bonus/in_game_booster.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::testing {

// The shipped game in this process with a wall clock the protocol moves, started into its
// gameplay scene with gems to spend.
class BoosterScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    InGameBooster::_sessionCheck = true;
    InGameBooster::_flagDelay = false;
    InGameBooster::_lastEnabled = false;
    auto wall = std::make_unique<ManualWallClock>();
    ManualWallClock* clock = wall.get();
    app.SetWallClock(std::move(wall));
    automation = std::make_unique<Automation>(app, clock);
    RegisterGameScenes(app.scenes);
  }
  void TearDown() override { LoadScene::AbLoaded = false; }

  void Start(int gems = 5000) {
    app.Store().SetInt("TotalDiamonds_", gems);
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
    Run("wait-scene GamePlay 10");
    Run("advance 1");
  }
  // A fresh game: no scenes, nothing stored.
  void Restart(int gems = 5000) {
    app.scenes.UnloadAll();
    app.Store().DeleteAll();
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    Start(gems);
  }
  void Run(const std::string& line) { EXPECT_EQ(automation->Execute(line), "") << line; }
  void Advance(double seconds) { Run("advance " + std::to_string(seconds)); }

  BoosterManager& Boosters() { return *BoosterManager::instance; }
  GameManager& Game() { return *GameManager::Instance; }

  App app;
  std::unique_ptr<Automation> automation;
};

}  // namespace kindling::testing
