#include <gtest/gtest.h>

#include <string>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::testing {
namespace {

// The whole game from "Startup" for a picture of each lit kind: the last piece is laid, the
// gems are claimed, the fire button sends the character in, the picture catches fire, and the
// next-level panel leads on.
TEST(FinaleRun, EachLitKindBurnsAndLeadsToTheNextLevel) {
  const struct {
    int level;
    int pieces;
    const char* sequence;  // the lit sequence in the state, and its counter
    const char* counter;
    const char* litSound;  // the kind's own sound as it catches
  } cases[] = {
      {33, 43, "BurningManager", "index", "crackle"},
      {12, 114, "RocketManager", "launched", "rocket_launch"},
      {28, 56, "CandleBurningManager", "index", "candle_lit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    App app;
    Preferences::Instance() = Preferences{};
    Preferences::Instance().levels_order_string = std::to_string(c.level) + ",26";
    LoadScene::AbLoaded = false;
    app.Store().SetInt("IsFirstTimeStart", 1);
    app.Store().SetInt("CurrentStickIndex", c.pieces - 1);
    RegisterGameScenes(app.scenes);
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
    Automation automation(app, nullptr);
    auto run = [&](const std::string& line) {
      const std::string answer = automation.Execute(line);
      EXPECT_EQ(answer.find("\"error\""), std::string::npos) << line << ": " << answer;
    };

    run("wait-scene GamePlay");
    run("until GamePlayGui.congratsPanel == 1 120");
    run("advance 2.1");
    run("press congratsCrossButton");
    run("advance 1.1");
    const auto played = [&] { return automation.State("AudioMixer")["AudioMixer"]["played"].get<int>(); };
    const int beforeFire = played();
    run("press fireButton");
    const int afterPress = played();
    run("until BurningStickCharacter.isExite == 1 60");
    run("until GamePlayGui.nextLevelPanel == 1 30");
    // The payoff is heard: the match struck and the picture catching, over and above the press.
    EXPECT_GE(played() - afterPress, 3) << "from " << beforeFire;
    const std::string recent = automation.State("AudioMixer")["AudioMixer"]["recent"].dump();
    EXPECT_NE(recent.find(c.litSound), std::string::npos) << recent;
    EXPECT_NE(recent.find("match_strike"), std::string::npos) << recent;
    const nlohmann::json lit = automation.State(c.sequence)[c.sequence];
    EXPECT_GE(lit[c.counter].get<int>(), 11) << lit.dump();
    if (c.level == 12) {
      // The salvo's bomb burns its fuse.
      EXPECT_TRUE(automation.State("BombController")["BombController"]["running"].get<bool>());
    }
    if (c.level == 33) {
      // Every stick burns through, each telling its burn in the state.
      run("advance 8");
      const nlohmann::json sticks = automation.State("PrinterController")["PrinterController"];
      ASSERT_EQ(sticks.size(), static_cast<std::size_t>(c.pieces));
      for (const nlohmann::json& stick : sticks) {
        EXPECT_EQ(stick["phase"], "burnt") << stick.dump();
        EXPECT_FLOAT_EQ(stick["progress"].get<float>(), 1.0f);
      }
    }
    // The workers celebrate while the picture burns.
    const nlohmann::json workers = automation.State("EmployeeScript")["EmployeeScript"];
    EXPECT_NE(workers.dump().find("Dance"), std::string::npos) << workers.dump();
    run("press nextLevelButton");
    run("until LoadScene.active == 0 30");
    EXPECT_EQ(app.Store().GetInt("CurrentProgressLevel"), 1);
    EXPECT_EQ(automation.State("FieldManager")["FieldManager"]["_levelLoadString"], "Level-26");
    LoadScene::AbLoaded = false;
  }
}

}  // namespace
}  // namespace kindling::testing
