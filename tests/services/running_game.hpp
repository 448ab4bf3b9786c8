#pragma once
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::testing {

// The shipped game started from its first scene, driven through the automation protocol.
class ShippedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    RegisterGameScenes(app.scenes);
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
  }
  void TearDown() override { LoadScene::AbLoaded = false; }

  nlohmann::json Run(const std::string& line) {
    const std::string out = automation.Execute(line);
    return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
  }
  // Presses a button by name the way a player reaches it; false when it cannot be pressed.
  bool Press(const std::string& name) { return Run("press " + name).is_null(); }
  nlohmann::json State(const std::string& className) { return Run("state " + className)[className]; }

  App app;
  Automation automation{app, nullptr};
};

// The same, in play.
class RunningGame : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    ASSERT_TRUE(Run("wait-scene GamePlay 20").is_null());
  }
};

}  // namespace kindling::testing
