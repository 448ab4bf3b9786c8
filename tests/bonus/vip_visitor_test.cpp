#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bonus/vip_character_movement.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling::testing {
namespace {

// One visitor on a level without a field: its walks are given here, a second a visit.
class Visitor : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    Preferences::Instance().vip_time_frequency = 1;
    Preferences::Instance().vip_time_stay = 1;
    app.scenes.Register("Visit", [this](Scene& s) {
      gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
      gui = &s.CreateObject("GamePlayGui").AddComponent<GamePlayGui>();
      SceneObject& root = s.CreateObject("VipCharacter1");
      gui->vipManager = &root;
      button = &s.CreateObject("vipButton");
      button->SwitchOff();
      visitor = &root.AddComponent<VipCharacterMovement>();
      visitor->vipSkin = {&s.CreateObject("VipBody", &root)};
      visitor->vipButton = button;
      visitor->speed = 4.0f;
      visitor->vipCharacterComingPath = {{0, 0, 0}, {4, 0, 0}};
      visitor->vipCharacterGoingPath = {{0, 0, 4}};
    });
    app.scenes.LoadNow("Visit");
    Log::Clear();
  }
  void TearDown() override { app.scenes.UnloadAll(); }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) app.Frame(1.0 / 60.0);
  }
  VipCharacterState State() const { return visitor->vipCharacterState; }

  App app;
  GameManager* gm = nullptr;
  GamePlayGui* gui = nullptr;
  VipCharacterMovement* visitor = nullptr;
  SceneObject* button = nullptr;
};

// Sent away while still on its way in (a decline, or the figure completing): it turns back at
// once and walks off from where it is; with the figure complete it is then gone for good.
TEST_F(Visitor, TurnsBackAtOnceAndGoesForGoodOnceThePictureIsDone) {
  Seconds(1.5);
  ASSERT_EQ(State(), VipCharacterState::Coming);
  gm->SetIsLevelIsCompleted(true);
  visitor->CheckVip();
  EXPECT_EQ(State(), VipCharacterState::Going);
  EXPECT_EQ(visitor->currentPathIndex, 0);
  Seconds(3);  // past the 3.5 s at which a visit shows its button
  EXPECT_FALSE(button->IsOn()) << "a visitor sent away shows no button";
  EXPECT_FALSE(visitor->Object().IsOn());
}

// The fire confirmation stops the visits: a visitor on its way in is gone at once and its
// button, still waiting to show, never does.
TEST_F(Visitor, TheFireConfirmationStopsTheVisits) {
  Seconds(1.5);
  ASSERT_EQ(State(), VipCharacterState::Coming);
  gui->ActiveFireConformationPanel();
  EXPECT_TRUE(gui->stopVip);
  Seconds(5);
  EXPECT_FALSE(visitor->Object().IsOnInScene());
  EXPECT_FALSE(button->IsOn());
}

// A walk with no point left to go to is logged once and counted as walked: the visits go on.
TEST_F(Visitor, AMissingWalkIsSkippedWithOneLogLine) {
  visitor->vipCharacterGoingPath.clear();
  Seconds(8);  // two visits
  const std::vector<std::string> log = Log::Last(200);
  const auto skipped = std::count_if(log.begin(), log.end(), [](const std::string& line) {
    return line.find("no point 0 on the Going path") != std::string::npos;
  });
  EXPECT_EQ(skipped, 1);
  EXPECT_TRUE(visitor->Object().IsOn());
  EXPECT_NE(State(), VipCharacterState::Going) << "it does not stay stuck on the missing walk";
}

}  // namespace
}  // namespace kindling::testing
