#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../services/running_game.hpp"
#include "bonus/cam_control.hpp"
#include "bonus/world_camera_controller.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/input/key_names.hpp"
#include "platform/scene/scene_object.hpp"

namespace kindling::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The shipped game at its first picture, with its world camera.
class WorldCamera : public RunningGame {
 protected:
  void SetUp() override {
    RunningGame::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(automation.Execute("advance 1").empty());
    gm = GameManager::Instance;
    controller = gm->worldCameraController->GetComponent<WorldCameraController>();
    ASSERT_NE(controller, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Frame(kFrame);
  }
  float PivotYaw() const {
    float yaw = controller->camRotator->transform.LocalRotation().EulerAngles().y;
    return yaw > 180.0f ? yaw - 360.0f : yaw;
  }

  GameManager* gm = nullptr;
  WorldCameraController* controller = nullptr;
};

TEST_F(WorldCamera, SwipesAndArrowsTurnThePivotWithinFifteenDegrees) {
  EXPECT_FLOAT_EQ(controller->desiredRot, 0.0f);
  // A finger moving left by 2% of the screen width a frame: 150 degrees a second, down to -15.
  Vec2 at{800, 900};
  app.input.QueueTouchDown(0, at);
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    at.x -= 0.02f * app.screenSize.x;
    app.input.QueueTouchMove(0, at);
  }
  Frames(1);
  EXPECT_NEAR(controller->desiredRot, -3 * 150.0f * kFrame, 0.01f);  // one step per moved frame
  for (int i = 0; i < 30; ++i) {
    at.x -= 0.02f * app.screenSize.x;
    app.input.QueueTouchMove(0, at);
    Frames(1);
  }
  EXPECT_LE(controller->desiredRot, -15.0f);
  EXPECT_GT(controller->desiredRot, -15.0f - 150.0f * kFrame);
  // A resting finger holds the pivot where it is.
  const float resting = PivotYaw();
  Frames(10);
  EXPECT_FLOAT_EQ(PivotYaw(), resting);
  app.input.QueueTouchUp(0, at);
  Frames(60);
  EXPECT_NEAR(PivotYaw(), controller->desiredRot, 0.5f);

  // The left arrow turns the other way, up to +15.
  app.input.QueueKeyDown(keys::kLeftArrow);
  Frames(30);
  EXPECT_GE(controller->desiredRot, 15.0f);
  EXPECT_LT(controller->desiredRot, 15.0f + 150.0f * kFrame);
  app.input.QueueKeyUp(keys::kLeftArrow);
}

TEST_F(WorldCamera, AfterTheSkipButtonTheViewOrbitsUnlessTunedOff) {
  for (const int rotate : {1, 0}) {
    SCOPED_TRACE(rotate);
    Preferences::Instance().is_camera_rotate = rotate;
    gm->SetIsCamAllowToRotate(true);
    const float before = controller->desiredRotLevelComp;
    Frames(60);
    EXPECT_NEAR(controller->desiredRotLevelComp - before, rotate ? 30.0f : 0.0f, 0.6f);
  }
}

TEST_F(WorldCamera, TheTiltCameraFollowsTiltFromTheHoldAndStaysStillWithoutAnAccelerometer) {
  CamControl* tilt = gm->worldCameraController->GetComponent<CamControl>();
  ASSERT_NE(tilt, nullptr);
  Transform& camera = tilt->GetTransform();
  const Vec3 placed = camera.LocalPosition();
  Frames(30);
  EXPECT_FLOAT_EQ(tilt->val, 0.0f);
  EXPECT_EQ(camera.LocalPosition(), placed);
  // A phone held tipped toward the player is the rest position: nothing moves.
  app.input.SetAcceleration({0, -0.7f, -0.7f});
  Frames(60);
  EXPECT_FLOAT_EQ(tilt->val, 0.0f);
  EXPECT_EQ(camera.LocalPosition(), placed);
  // Tipped up from there, it moves sideways from the level's spot to its limit and stops.
  app.input.SetAcceleration({0, -0.2f, -0.9f});
  Frames(240);
  EXPECT_FLOAT_EQ(tilt->val, tilt->max);
  EXPECT_NEAR(camera.LocalPosition().x, placed.x + tilt->max, 1e-3f);
  // Tipped down, back the other way.
  app.input.SetAcceleration({0, -1.0f, -0.1f});
  Frames(600);
  EXPECT_FLOAT_EQ(tilt->val, tilt->min);
  EXPECT_NEAR(camera.LocalPosition().x, placed.x + tilt->min, 1e-3f);
}

TEST_F(WorldCamera, TapsOnTheGroundDoubleTheWorkersSpeedForAMoment) {
  const float normal = gm->currentSpeed;
  const auto tap = [&] { EXPECT_TRUE(automation.Execute("tap 540 1100").empty()); };
  tap();
  Frames(1);
  EXPECT_FLOAT_EQ(gm->currentSpeed, 2 * normal);
  EXPECT_TRUE(gm->IsTap());
  // Taps half a second apart keep it up; a longer pause lets it go.
  for (int i = 0; i < 3; ++i) {
    Frames(28);
    tap();
    Frames(1);
    EXPECT_FLOAT_EQ(gm->currentSpeed, 2 * normal);
  }
  Frames(35);
  EXPECT_FLOAT_EQ(gm->currentSpeed, normal);
  EXPECT_FALSE(gm->IsTap());

  // A shop booster outranks it: the trail shows, the speed stays.
  gm->SetIsBoostEnable(true);
  tap();
  Frames(1);
  EXPECT_FLOAT_EQ(gm->currentSpeed, normal);
  EXPECT_TRUE(gm->IsTap());
}

}  // namespace
}  // namespace kindling::testing
