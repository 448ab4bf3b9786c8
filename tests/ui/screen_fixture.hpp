/*
 * Builds a gameplay scene with a real game manager and the whole screen, and puts simple recording
 * objects behind the interfaces through which the screen reaches the rest of the game. Tests act
 * through gui and gm, step time with Frames or Seconds, and read the outcome from the screen or
 * from the recorders' counters. Loading the scene again runs the same builder and renews gm and
 * screen, but gui must then be set again by the test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/economy_roster.hpp"
#include "core/economy_screen.hpp"
#include "core/event_manager_script.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation_hooks.hpp"
#include "platform/scene/scene.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/text.hpp"
#include "scenes/gameplay_screen_builder.hpp"
#include "ui/gameplay_gui.hpp"
#include "ui/hud_script.hpp"
#include "ui/reward_button.hpp"
#include "ui/screen_links.hpp"
#include "ui/screen_tutorial.hpp"

namespace kindling::testing {

// Records what the screen asks of the parts it reaches through its links.
struct RecordingLinks : ScreenLinks {
  // Each placement is copied into a string, so the record stays valid after the caller's text is
  // gone.
  std::vector<std::string> upgradeEvents;
  std::vector<std::string> levelEndEvents;
  int fireAnimations = 0;
  int fireCharacters = 0;
  int cameraMoves = 0;
  bool hasFinale = false;
  bool HasFireFinale() const override { return hasFinale; }
  void StartFireAnimation() override { ++fireAnimations; }
  void SpawnFireCharacter() override { ++fireCharacters; }
  void CameraTransformation() override { ++cameraMoves; }
  void LogUpgradePressed(std::string_view placement) override { upgradeEvents.emplace_back(placement); }
  void LogLevelEndState(std::string_view placement) override { levelEndEvents.emplace_back(placement); }
};

struct RecordingTutorial : ScreenTutorial {
  int hireHints = 0;
  int hireHidden = 0;
  int hiringMaxed = 0;
  int levelHints = 0;
  void ActiveHireMoreWorkerPanel() override { ++hireHints; }
  void HideHireWorkerTutorialPanel() override { ++hireHidden; }
  void HiringAtMaximum() override { ++hiringMaxed; }
  void ActiveLevelPanel() override { ++levelHints; }
  void HideLevelTutorialPanel() override {}
};

// Caps the crew at three unless a test changes max, and ignores requests to spawn, so no worker is
// created through it.
struct CappedRoster : EconomyRoster {
  int max = 3;
  int MaxEmployeesSpawn() const override { return max; }
  void SpawnEmployee(int) override {}
};

// A gameplay scene of a game manager and the whole screen, past its first frame, with the
// tunables at their defaults.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preferences are one object for the whole process; without this, values set by an earlier
    // test would carry over.
    Preferences::Instance() = Preferences{};
    EconomyRoster::Current = &roster;
    app.scenes.Register("GamePlay", [this](Scene& s) {
      gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
      screen = BuildGamePlayScreen(s, &links);
      screen.gui->tutorialManager = &tutorial;
      gm->hideAbleUi = screen.hideAbleUi;
    });
    app.scenes.LoadNow("GamePlay");
    gui = screen.gui;
    Frames(2);
  }
  void TearDown() override {
    // The scene points to links and tutorial, which are declared after app and so are destroyed
    // before it. Unloading here ends the scene while they still exist.
    app.scenes.UnloadAll();
    EconomyRoster::Current = nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Frame(1.0 / 60.0);
  }
  // Adding 0.5 rounds to the nearest frame, so 1.9 s is 114 frames even if the product falls just
  // short.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Sets the money and tells the screen, as a paid stick would.
  void SetMoney(double amount) {
    gm->totalMoney = Money(amount);
    EventManagerScript::MoneyUpdateCalled();
  }
  SceneObject& Named(const char* name) {
    SceneObject* o = app.scenes.Active()->Find(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static bool Shown(const SceneObject* o) { return o && o->IsOnInScene(); }

  App app;
  CappedRoster roster;
  RecordingLinks links;
  RecordingTutorial tutorial;
  GameManager* gm = nullptr;
  GamePlayScreen screen;
  GamePlayGui* gui = nullptr;
};

}  // namespace kindling::testing
