#include <gtest/gtest.h>

#include <string>

#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::testing {
namespace {

// The whole game from its first scene: the workers lay the first picture while nobody touches
// anything, then the level-end controls alone lead on to the next picture.
TEST(LevelRun, PlaysALevelToItsEndAndOnToTheNextThroughTheButtons) {
  App app;
  Preferences::Instance() = Preferences{};
  RegisterGameScenes(app.scenes);
  Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
  app.scenes.LoadNow(kStartSceneName);
  Automation automation(app, nullptr);
  auto run = [&](const std::string& line) {
    const std::string answer = automation.Execute(line);
    EXPECT_EQ(answer.find("\"error\""), std::string::npos) << line << ": " << answer;
    return answer;
  };

  run("wait-scene GamePlay");
  const std::string firstLevel = automation.State("FieldManager")["FieldManager"]["_levelLoadString"];
  run("until GamePlayGui.congratsPanel == 1 1200");
  run("advance 2.1");
  run("press congratsCrossButton");
  run("advance 1.1");
  run("advance 1");  // the skip button comes a second after the fire button
  run("press SkipButton");
  run("advance 5.1");
  run("press nextLevelButton");
  // A second tap while the next level loads finds nothing to press.
  EXPECT_NE(automation.Execute("press nextLevelButton").find("\"error\""), std::string::npos);
  // The loading screen comes and goes, and the workers start on the next picture.
  run("until LoadScene.active == 0 30");
  run("until FieldCropsScript.readyMatchIndex > 0 120");
  EXPECT_EQ(app.Store().GetInt("CurrentProgressLevel"), 1);
  EXPECT_NE(automation.State("FieldManager")["FieldManager"]["_levelLoadString"], firstLevel);
  const nlohmann::json gui = automation.State("GamePlayGui")["GamePlayGui"];
  EXPECT_EQ(gui["congratsPanel"], false);
  EXPECT_EQ(gui["nextLevelPanel"], false);
  EXPECT_EQ(gui["_uiStack"].size(), 0u);
}

// A crew of ten finishing a picture: the last pieces are handed out while others are still on
// their way, and those walk home without laying theirs. The finished picture still shows, and
// counts, every piece.
TEST(LevelRun, AFinishedPictureCountsEveryPieceThoughSomeSticksWereStillCarried) {
  App app;
  Preferences::Instance() = Preferences{};
  RegisterGameScenes(app.scenes);
  app.Store().SetInt("IsFirstTimeStart", 1);
  app.Store().SetInt("CurrentProgressLevel", 32);  // the largest picture, 258 pieces
  app.Store().SetInt("TotalEmployeeUnlocked", 10);
  app.Store().SetInt("CurrentStickIndex", 254);
  Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
  app.scenes.LoadNow(kStartSceneName);
  Automation automation(app, nullptr);
  ASSERT_EQ(automation.Execute("wait-scene GamePlay"), "");
  ASSERT_EQ(automation.Execute("until GamePlayGui.congratsPanel == 1 600"), "");
  automation.Execute("frames 1");
  const nlohmann::json ghosts = automation.State("FigureGhosts")["FigureGhosts"];
  const nlohmann::json progress = automation.State("PictureProgress")["PictureProgress"];
  EXPECT_LT(ghosts["laid"].get<int>(), ghosts["slots"].get<int>()) << "no stick was still on its way";
  EXPECT_EQ(progress["laid"], progress["slots"]);
  EXPECT_EQ(progress["slots"], ghosts["slots"]);
}

}  // namespace
}  // namespace kindling::testing
