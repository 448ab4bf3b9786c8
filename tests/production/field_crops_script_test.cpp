/*
 * Checks the figure that sticks are laid on, from handing out its slots to the end of the level.
 * Two counts matter: slots handed out, which decide completion, and sticks laid, which are what
 * gets saved. The saved count in the app's store is read back when a level starts, so tests write
 * it before Start to resume a figure part way, full or out of range. Later tests run the end
 * steps: panels, box contents, the fire button's sequence and the camera move.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "field_fixture.hpp"
#include "platform/log/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {
using testing::FieldTest;
using testing::SmallLevel;

// Plays a single level of six slots, so a count of 6 means a full figure throughout.
class FieldCropsScriptTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Use({SmallLevel(1, 6)});
    Preferences::Instance().levels_order_string = "1";
  }
  // Counts the slots that show a stick, whether laid now or restored from a saved count.
  int SlotsOn() {
    int on = 0;
    for (SceneObject* slot : Figure().singleCrops) on += slot->IsOn() ? 1 : 0;
    return on;
  }
};

TEST_F(FieldCropsScriptTest, HandsOutSlotsInLayingOrderUntilNoneIsLeft) {
  Start();
  FieldCropsScript& figure = Figure();
  for (int i = 0; i < 6; ++i) {
    SceneObject* slot = fieldManager->GetTargetStone();
    EXPECT_EQ(slot, figure.singleCrops[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(slot->IsOn());  // the carrier switches it on when the stick lands
    // Handing out the sixth slot (i is 5) uses up the figure, although no stick has landed yet.
    EXPECT_EQ(figure.IsStickAvailable(), i < 5);
  }
  EXPECT_EQ(figure.GetTargetStone(), nullptr);
  // The extra request above returned null and did not push the index past the last slot.
  EXPECT_EQ(figure.readyMatchIndex, 6);
  EXPECT_FALSE(figure.isCompleted);  // only a placement's check completes it
  // The check goes by slots handed out: StickLaid was not called here, and the figure still
  // completes and swaps its main object for the burnable one.
  figure.CheckLevelCompleted(false);
  EXPECT_TRUE(figure.isCompleted);
  EXPECT_TRUE(gm->IsLevelIsCompleted());
  EXPECT_FALSE(figure.mainObject->IsOn());
  EXPECT_TRUE(figure.burnAbleObject->IsOn());
}

TEST_F(FieldCropsScriptTest, ResumedFigureShowsWhatWasLaidAndCompletesAtOnceWhenFull) {
  struct Case {
    int saved;
    int on;
    bool complete;
  };
  // Saved counts outside 0 to 6 are clamped: 9 shows six sticks and is complete, while -4 starts
  // an empty figure.
  for (const Case c : {Case{0, 0, false}, Case{2, 2, false}, Case{6, 6, true}, Case{9, 6, true}, Case{-4, 0, false}}) {
    SCOPED_TRACE(c.saved);
    // As at a level change: the figure on its way out keeps the count written for the next.
    if (fieldManager) Figure().isNextPressed = true;
    app.Store().SetInt("CurrentStickIndex", c.saved);
    Start();
    EXPECT_EQ(SlotsOn(), c.on);
    EXPECT_EQ(Figure().isCompleted, c.complete);
    EXPECT_EQ(gm->IsLevelIsCompleted(), c.complete);
    EXPECT_EQ(Figure().burnAbleObject->IsOn(), c.complete);
    EXPECT_EQ(Figure().readyMatchIndex, std::clamp(c.saved, 0, 6));
    // Even a figure past its end hands out nothing more.
    if (c.complete) {
      EXPECT_EQ(Figure().GetTargetStone(), nullptr);
    }
  }
}

TEST_F(FieldCropsScriptTest, AFigureResumedCompleteComesBackToItsLevelEnd) {
  SceneObject* congrats = nullptr;
  SceneObject* fireAndSkip = nullptr;
  SceneObject* offline = nullptr;
  // Captures by reference because each Start builds a new scene and has to refill these pointers.
  // The panels begin switched off, so one found on later was opened by the level's end.
  extraBuild = [&](Scene& s) {
    auto& screen = s.CreateObject("GamePlayGui").AddComponent<GamePlayGui>();
    congrats = screen.congratsPanel = &s.CreateObject("congratsPanel");
    fireAndSkip = screen.fireAndSkipPanel = &s.CreateObject("fireAndSkipPanel");
    offline = screen.offlineBonusManager = &s.CreateObject("offlineBonusManager");
    congrats->SwitchOff();
    fireAndSkip->SwitchOff();
    offline->SwitchOff();
  };
  // Gems unpaid: the congratulations again; paid: straight to the fire and skip controls.
  app.Store().SetInt("IsFirstTimeStart", 1);
  for (const bool collected : {false, true}) {
    SCOPED_TRACE(collected);
    app.scenes.UnloadAll();  // its game manager saves on the way out
    app.Store().SetInt("CurrentStickIndex", 6);
    app.Store().SetInt("IsCongratsCollected", collected ? 1 : 0);
    Start();
    Frames(1);
    EXPECT_TRUE(Figure().isCompleted);
    EXPECT_EQ(congrats->IsOn(), !collected);
    EXPECT_EQ(fireAndSkip->IsOn(), collected);
    EXPECT_TRUE(offline->IsOn());
  }

  // One slot short of full, with the gems unpaid. Loading shows no congratulations; they come once
  // the last slot is handed out and the check runs.
  app.scenes.UnloadAll();
  app.Store().SetInt("CurrentStickIndex", 5);
  app.Store().SetInt("IsCongratsCollected", 0);
  Start();
  EXPECT_FALSE(congrats->IsOn());
  Figure().GetTargetStone();
  Figure().CheckLevelCompleted(false);
  EXPECT_TRUE(congrats->IsOn());
}

TEST_F(FieldCropsScriptTest, CompletionSwapsTheBoxContentsEveryTimeItIsChecked) {
  Start();
  // Empties the figure: the loop ends on the null that follows the sixth slot.
  while (Figure().GetTargetStone()) {
  }
  Figure().CheckLevelCompleted(false);
  // A cast to a reference throws if the level has another kind of box, so the test stops there and
  // does not go on with a wrong type.
  auto& box = dynamic_cast<ReloadMatchBox&>(Box());
  EXPECT_FALSE(box.mainInnerSticks->IsOn());
  EXPECT_TRUE(box.stickOnLevelComplete->IsOn());
  // Not latched: a later check runs the end steps again.
  box.stickOnLevelComplete->SwitchOff();
  Figure().CheckLevelCompleted(false);
  EXPECT_TRUE(box.stickOnLevelComplete->IsOn());
}

// Sticks still carried are saved as not laid: a restart hands their slots out again.
TEST_F(FieldCropsScriptTest, PauseFocusLossAndQuitSaveTheLaidCountUntilNextIsPressed) {
  Start();
  Figure().GetTargetStone();
  Figure().GetTargetStone();  // two sticks still being carried
  Log::Clear();
  app.Pause(true);
  // The -1 default tells a missing key from a saved 0. Two slots are out but nothing is laid, so 0
  // is right.
  EXPECT_EQ(app.Store().GetInt("CurrentStickIndex", -1), 0);
  EXPECT_TRUE(Log::Contains("Save Data On Pause"));
  Figure().StickLaid();
  Figure().GetTargetStone();
  app.Pause(false);
  app.Focus(false);
  // Three slots have been handed out by now and one stick laid, so 1 is saved.
  EXPECT_EQ(app.Store().GetInt("CurrentStickIndex", -1), 1);
  EXPECT_TRUE(Log::Contains("Save Data On Focus Lost"));
  // One laid plus four more would be 5, but three slots are out, so the count stops at 3.
  for (int i = 0; i < 4; ++i) Figure().StickLaid();  // no more land than were handed out
  app.Focus(true);
  app.Quit();
  EXPECT_EQ(app.Store().GetInt("CurrentStickIndex", -1), 3);

  // Once next is pressed, saving on quit must leave the store alone. Otherwise the old figure's 3
  // would replace the 0 and the next level would begin with three sticks laid.
  Figure().isNextPressed = true;
  app.Store().SetInt("CurrentStickIndex", 0);  // what the next-level step writes
  Figure().GetTargetStone();
  app.Quit();
  EXPECT_EQ(app.Store().GetInt("CurrentStickIndex", -1), 0);
}

TEST_F(FieldCropsScriptTest, FireButtonSwapsTheBoxesOnlyOnRocketAndCandleLevels) {
  for (CurrentLevelState kind : {CurrentLevelState::MatchSticksState, CurrentLevelState::Candle, CurrentLevelState::RocketState}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Replaced before Start, which builds the level from this entry.
    levels[0] = SmallLevel(1, 6, 5, kind);
    Start();
    FieldCropsScript& figure = Figure();
    if (kind == CurrentLevelState::MatchSticksState) {
      // Nothing to swap on a stick level, and the sequence still runs its four seconds.
      EXPECT_EQ(figure.fireBox, nullptr);
      figure.PreviewNextBtn();
      Seconds(4.5);
      continue;
    }
    // Both boxes show at first. The fire box is still on after 3 frames and gone after 9, so the
    // swap falls between 0.05 and 0.15 s.
    figure.PreviewNextBtn();
    EXPECT_TRUE(figure.matchBox->IsOn());
    EXPECT_TRUE(figure.fireBox->IsOn());
    Seconds(0.05);
    EXPECT_TRUE(figure.fireBox->IsOn());
    Seconds(0.1);
    EXPECT_FALSE(figure.fireBox->IsOn());
  }
}

TEST_F(FieldCropsScriptTest, FireButtonHidesTheInterfaceOnlyWhenNoGemsArePaidForTheLevel) {
  // With 10 gems to pay the button stays visible; with 0 the interface is hidden at once.
  for (int gems : {10, 0}) {
    SCOPED_TRACE(gems);
    Preferences::Instance().gems_on_level_complete = gems;
    SceneObject* button = nullptr;
    extraBuild = [&](Scene& s) { button = &s.CreateObject("upgrade buttons"); };
    Start();
    // Assigned after Start because both the game manager and the button belong to the scene just
    // loaded.
    gm->hideAbleUi = {button};
    Figure().PreviewNextBtn();
    EXPECT_EQ(button->IsOn(), gems != 0);
  }
}

TEST_F(FieldCropsScriptTest, CameraEndMoveReachesTheEndingPoseInOneAndAHalfSeconds) {
  Camera* camera = nullptr;
  extraBuild = [&camera](Scene& s) {
    SceneObject& o = s.CreateObject("Main Camera");
    // The test does not hand the camera to the figure; the tag is what marks it as the main one.
    o.tag = Camera::kMainTag;
    camera = &o.AddComponent<Camera>();
  };
  Start();
  Figure().CameraTransformation();
  // Halfway through, the camera must still be well short of the end, which rules out a jump. The
  // next 48 frames bring the total to 1.55 s, just past the full move.
  Seconds(0.75);
  const Vec3 end = Figure().cameraEndingPosition->transform.LocalPosition();
  EXPECT_GT(Distance(camera->GetTransform().LocalPosition(), end), 0.5f);
  Seconds(0.8);
  EXPECT_LT(Distance(camera->GetTransform().LocalPosition(), end), 1e-4f);
  const Quat q = camera->GetTransform().LocalRotation();
  const Quat want = Figure().cameraEndingPosition->transform.LocalRotation();
  // A quaternion and its negative are the same rotation, so the absolute value of their dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace kindling
