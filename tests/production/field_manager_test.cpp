/*
 * Checks which level the field manager picks from the order list and saved progress, and what
 * activating it sets up. Preferences, stored progress and extraBuild go in before Start, which
 * loads the scene and runs two frames, the first activating the level. Results are read through gm
 * and fieldManager, which the scene builder points at new objects on each load.
 */
#include <gtest/gtest.h>

#include "field_fixture.hpp"
#include "platform/scene/scene.hpp"

namespace kindling {
namespace {
using testing::FieldTest;
using testing::SmallLevel;

// Level n has n + 2 slots, so the slot count also tells which template was built: 5 slots mean
// level 3.
class FieldManagerTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    std::vector<LevelTemplate> list;
    for (int n = 1; n <= 7; ++n) list.push_back(SmallLevel(n, n + 2));
    Use(std::move(list));
  }
};

// Progress is an index from 0 into the order: "5,2,7" at 1 gives level 2, while 3, 9 and -2 fall
// outside it, give the first entry and store 0. Text such as "x" or "4x" reads as 0, and 0 or a
// negative number keeps its name but builds level 1.
TEST_F(FieldManagerTest, LevelComesFromTheOrderAndSavedProgressWrappingAtTheEnd) {
  struct Case {
    const char* order;
    int progress;
    const char* levelString;
    int templateNumber;  // 0: no level is built
    int progressAfter;
  };
  // With seven levels, "5,40,3" at 1 skips 40, builds level 3 and stores 2. When no entry can be
  // built, as in "40,41", level 1 is built and progress stays put.
  const Case cases[] = {
      {"5,2,7", 1, "Level-2", 2, 1},  {"5,2,7", 3, "Level-5", 5, 0},  {"5,2,7", 9, "Level-5", 5, 0},
      {"5,2,7", -2, "Level-5", 5, 0}, {"0,3", 0, "Level-0", 1, 0},    {"-3,3", 0, "Level--3", 1, 0},
      {"x,3", 0, "Level-0", 1, 0},    {"6, 4 ,3", 1, "Level-4", 4, 1},   {"4x,3", 0, "Level-0", 1, 0},
      // An entry that cannot be built is passed over, so the loading screen never stays up.
      {"40,3", 0, "Level-3", 3, 1},   {"5,40,3", 1, "Level-3", 3, 2},  {"3,40", 1, "Level-3", 3, 0},
      {"40,41", 1, "Level-1", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " at " + std::to_string(c.progress));
    Preferences::Instance().levels_order_string = c.order;
    app.Store().SetInt("CurrentProgressLevel", c.progress);
    // Each case reloads the scene in the same app, so the store keeps the last case's progress
    // until it is overwritten above.
    Start();
    EXPECT_EQ(fieldManager->LevelLoadString(), c.levelString);
    EXPECT_EQ(gm->currentPlayingLevelString, c.levelString);
    EXPECT_EQ(app.Store().GetInt("CurrentProgressLevel", -99), c.progressAfter);
    if (c.templateNumber == 0) {
      EXPECT_EQ(fieldManager->fieldsScript, nullptr);
      EXPECT_EQ(fieldManager->GetTargetStone(), nullptr);
    } else {
      ASSERT_NE(fieldManager->fieldsScript, nullptr);
      EXPECT_EQ(fieldManager->fieldsScript->Object().name, "Level-" + std::to_string(c.templateNumber));
      EXPECT_EQ(Figure().SlotCount(), c.templateNumber + 2);
    }
  }
}

// The capture copies the old reader before the assignment, so the new one doesn't call itself.
// Index 2 holds level 3.
TEST_F(FieldManagerTest, ATemplateThatCouldNotBeReadIsPassedOverForTheNext) {
  // Level 3's file was refused by the reader.
  gameLevel.templateAt = [read = gameLevel.templateAt](int index) { return index == 2 ? nullptr : read(index); };
  Preferences::Instance().levels_order_string = "3,4";
  Start();
  EXPECT_EQ(fieldManager->LevelLoadString(), "Level-4");
  EXPECT_EQ(app.Store().GetInt("CurrentProgressLevel", -99), 1);
}

TEST_F(FieldManagerTest, ActivationFillsTheBoxAndSetsTheLevelKind) {
  levels[1] = SmallLevel(2, 4, 5, CurrentLevelState::Candle);
  Preferences::Instance().levels_order_string = "2";
  Start();
  EXPECT_EQ(gm->currentLevelState, CurrentLevelState::Candle);
  EXPECT_EQ(gm->currentLoadLevel, 2);
  // Four free slots for five box places: the fifth keeps its state.
  EXPECT_EQ(Figure().readyMatchIndex, 0);
  EXPECT_EQ(BoxOn(), "11111");
}

TEST_F(FieldManagerTest, ActivationFramesTheWorldCameraAndSwitchesOnTheMaskCamera) {
  levels[0].isMaskCamera = true;
  Preferences::Instance().levels_order_string = "1";
  // The fixture runs this after creating its managers, so gm is already set. The mask camera
  // starts off so that finding it on proves something.
  extraBuild = [this](Scene& s) {
    gm->worldCameraController = &s.CreateObject("WorldCamera");
    gm->maskCamera = &s.CreateObject("MaskCamera");
    gm->maskCamera->SwitchOff();
  };
  Start();
  const Transform& pose = fieldManager->fieldsScript->cameraPosition->transform;
  EXPECT_EQ(gm->worldCameraController->transform.LocalPosition(), pose.LocalPosition());
  EXPECT_TRUE(gm->maskCamera->IsOn());
}

TEST_F(FieldManagerTest, SecondFieldManagerRemovesItself) {
  Handle<SceneObject> second;
  // A handle turns false once its object is destroyed, which a raw pointer could not show.
  extraBuild = [&second](Scene& s) {
    SceneObject& o = s.CreateObject("Second");
    o.AddComponent<FieldManager>();
    second = &o;
  };
  Preferences::Instance().levels_order_string = "1";
  Start();
  EXPECT_EQ(FieldManager::Instance, fieldManager);
  EXPECT_FALSE(second);
  EXPECT_NE(fieldManager->fieldsScript, nullptr);
}

TEST_F(FieldManagerTest, FootprintsAreAllSwitchedOff) {
  extraBuild = [this](Scene& s) {
    SceneObject& parent = s.CreateObject("FootStepParent");
    for (int i = 0; i < 3; ++i) s.CreateObject("mark", &parent);
    fieldManager->footStepParent = &parent;
  };
  Start();
  fieldManager->DeactivateFootSteps();
  for (SceneObject* mark : fieldManager->footStepParent->Children()) EXPECT_FALSE(mark->IsOn());
}

TEST_F(FieldManagerTest, NewEffectsMakeTheHiredWorkersSpotBesideTheSuperWorker) {
  Preferences::Instance().levels_order_string = "1";
  Preferences::Instance().new_ui_effects = 1;
  Start();
  const FieldsScript& field = *fieldManager->fieldsScript;
  ASSERT_NE(field.newWorkerSpawnPosition, nullptr);
  const Vec3 at = field.newWorkerSpawnPosition->transform.Position();
  const Vec3 marker = field.superWorkerPosition->transform.Position();
  EXPECT_NEAR(at.x, marker.x - 0.19f, 1e-5);
  EXPECT_NEAR(at.z, marker.z - 0.6f, 1e-5);
}

}  // namespace
}  // namespace kindling
