#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/store/open_settings_store.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/round_trip_text.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling::testing {
namespace {

// One run of the game on a store file; the file outlives the run, as it does between starts.
// The wall clock starts `startSeconds` after a fixed moment.
class GameRun {
 public:
  explicit GameRun(const std::string& storePath, double startSeconds = 0.0) {
    auto wall = std::make_unique<ManualWallClock>(ParseRoundTrip("2024-05-01T12:00:00.0000000+02:00")->AddSeconds(startSeconds));
    _wall = wall.get();
    app.SetWallClock(std::move(wall));
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    app.SetStore(OpenSettingsStore(storePath));
    Preferences::Instance().Load(app.Store());
    RegisterGameScenes(app.scenes);
  }
  void Start() {
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
    Do("wait-scene GamePlay");
  }
  ~GameRun() { LoadScene::AbLoaded = false; }

  std::string Do(const std::string& line) {
    const std::string answer = automation.Execute(line);
    EXPECT_EQ(answer.find("\"error\""), std::string::npos) << line << ": " << answer;
    return answer;
  }
  nlohmann::json Gui() { return automation.State("GamePlayGui")["GamePlayGui"]; }
  int Gems() { return automation.State("GameManager")["GameManager"]["totalDiamonds"]; }
  double Money() { return automation.State("GameManager")["GameManager"]["totalMoney"]["full"]; }
  nlohmann::json Offline() { return automation.State("OfflineBonusManager")["OfflineBonusManager"]; }

  App app;

 private:
  ManualWallClock* _wall = nullptr;

 public:
  Automation automation{app, _wall};
};

// Where the player may leave the game during a level end, and how the game is left there.
struct Leave {
  const char* step;
  std::vector<std::string> reach;  // from the figure's completion
  const char* how;                 // the notice the game gets as it goes
  bool gemsPaid;
};

// A first run on the store lays the picture's last stick, goes on to the step and leaves there;
// the gems it had before.
int FinishThePictureAndLeave(const std::string& store, const Leave& leave) {
  GameRun first(store);
  first.app.Store().SetInt("IsFirstTimeStart", 1);
  first.app.Store().SetInt("OfflineBonusPlayerPref", 1);  // the first absence was already told
  first.app.Store().SetInt("CurrentStickIndex", 42);      // level 33 has 43 pieces
  Preferences::Instance().levels_order_string = "33,26";
  first.Start();
  const int gems = first.Gems();
  first.Do("until GamePlayGui.congratsPanel == 1 120");
  for (const std::string& line : leave.reach) first.Do(line);
  first.Do(leave.how);
  if (std::string(leave.how) != "quit") first.Do("quit");
  return gems;
}

// The last stick of the picture is laid in the first run; the player leaves at a step of the
// level end; the next start comes back to that level's end, and going on from there pays the
// gems exactly once and reaches the next level.
TEST(LevelEndRestart, EveryStepOfTheLevelEndComesBackAfterARestart) {
  const std::vector<Leave> steps = {
      {"congratulations", {}, "quit", false},
      {"close button shown", {"advance 2.1"}, "pause", false},
      {"gems counting up", {"advance 2.1", "press congratsCrossButton", "advance 0.9"}, "quit", true},
      {"fire and skip", {"advance 2.1", "press congratsCrossButton", "advance 1.1"}, "focus off", true},
      {"burning", {"advance 2.1", "press congratsCrossButton", "advance 1.1", "press fireButton", "advance 12"}, "quit", true},
      {"skipped", {"advance 2.1", "press congratsCrossButton", "advance 1.1", "advance 1", "press SkipButton", "advance 1"}, "quit", true},
      {"next-level panel", {"advance 2.1", "press congratsCrossButton", "advance 1.1", "advance 1", "press SkipButton", "advance 5.1"}, "pause", true},
  };
  for (const Leave& leave : steps) {
    SCOPED_TRACE(leave.step);
    TempDir dir;
    const std::string store = dir.File("progress.db");
    const int gemsBefore = FinishThePictureAndLeave(store, leave);
    GameRun second(store);
    second.Start();
    second.Do("advance 1.5");
    EXPECT_EQ(second.app.Store().GetInt("CurrentProgressLevel"), 0);
    EXPECT_EQ(second.Gems(), gemsBefore + (leave.gemsPaid ? 10 : 0));
    nlohmann::json gui = second.Gui();
    EXPECT_EQ(gui["congratsPanel"], !leave.gemsPaid);
    EXPECT_EQ(gui["fireAndSkipPanel"], leave.gemsPaid);
    if (!leave.gemsPaid) {
      second.Do("advance 2.1");
      second.Do("press congratsCrossButton");
      second.Do("advance 1.1");
    }
    second.Do("advance 1");
    second.Do("press SkipButton");
    second.Do("advance 5.1");
    second.Do("press nextLevelButton");
    second.Do("until LoadScene.active == 0 30");
    EXPECT_EQ(second.app.Store().GetInt("CurrentProgressLevel"), 1);
    EXPECT_EQ(second.Gems(), gemsBefore + 10);
    gui = second.Gui();
    EXPECT_EQ(gui["congratsPanel"], false);
    EXPECT_EQ(gui["fireAndSkipPanel"], false);
  }
}

// Back hours later to a level end: the welcome back and the level end take turns (neither is
// drawn over the other nor closes it), both are paid, and the fire and skip controls come back
// after the welcome back, so the level goes on.
TEST(LevelEndRestart, WelcomeBackTakesItsTurnWithTheLevelEndAndBothArePaid) {
  const std::vector<Leave> steps = {
      {"congratulations", {}, "quit", false},
      {"fire and skip", {"advance 2.1", "press congratsCrossButton", "advance 1.1"}, "quit", true},
  };
  for (const Leave& leave : steps) {
    SCOPED_TRACE(leave.step);
    TempDir dir;
    const std::string store = dir.File("progress.db");
    const int gemsBefore = FinishThePictureAndLeave(store, leave);
    GameRun second(store, 7200.0);
    second.Start();
    second.Do("advance 1.5");
    ASSERT_EQ(second.Offline()["offering"], true);
    const double reward = second.Offline()["offlineMoney"];
    ASSERT_GT(reward, 0.0);
    if (!leave.gemsPaid) {
      EXPECT_EQ(second.Gui()["_uiStack"], nlohmann::json::array({"congratsPanel"}));
      second.Do("advance 1");
      second.Do("press congratsCrossButton");
      second.Do("frames 1");
      EXPECT_EQ(second.Offline()["offering"], true) << "the welcome back outlives the gems";
      EXPECT_EQ(second.Gui()["fireAndSkipPanel"], false);
      second.Do("advance 1.1");
    }
    EXPECT_EQ(second.Gui()["_uiStack"], nlohmann::json::array({"offlinePanel"}));
    EXPECT_EQ(second.Gui()["fireAndSkipPanel"], false) << "covered by the welcome back";
    const double money = second.Money();
    second.Do("press offlineCollectButton");
    EXPECT_EQ(second.Gui()["fireAndSkipPanel"], true) << "what the welcome back covered comes back";
    second.Do("advance 2");  // the counters count up
    EXPECT_NEAR(second.Money(), money + reward, 1e-9 * (money + reward));
    EXPECT_EQ(second.Gems(), gemsBefore + 10);
    second.Do("press SkipButton");
    second.Do("advance 5.1");
    second.Do("press nextLevelButton");
    second.Do("until LoadScene.active == 0 30");
    EXPECT_EQ(second.app.Store().GetInt("CurrentProgressLevel"), 1);
  }
}

}  // namespace
}  // namespace kindling::testing
