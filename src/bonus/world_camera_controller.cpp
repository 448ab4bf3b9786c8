/*
 * Turns a camera pivot by yaw from touch and key input, or by itself while the level-end state is
 * set. Steer moves the target angle and TurnToward eases the pivot to it a little each frame; the
 * orbit keeps a target of its own and skips Steer. InitializeCamera is to run first, since it
 * hangs the camera under the pivot and reads the starting yaw.
 */
#include "bonus/world_camera_controller.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/input/key_names.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"

namespace kindling {

void WorldCameraController::InitializeCamera() {
  if (!camRotator) return;
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  FieldCropsScript* figure = field ? field->fieldCropsScript : nullptr;
  if (figure && figure->centerPoint) camRotator->transform.SetPosition(figure->centerPoint->transform.Position());
  if (Object().Parent() != camRotator) Object().SetParent(camRotator);
  const float yaw = camRotator->transform.LocalRotation().EulerAngles().y;
  desiredRot = yaw < 0.0f ? yaw + 360.0f : yaw;
}

void WorldCameraController::OnFrame() {
  if (!camRotator) return;
  const float dt = App::Current().clock.DeltaTime();
  const Preferences& tuning = Preferences::Instance();
  const GameManager* gm = GameManager::Instance;
  if (tuning.is_camera_rotate != 0 && gm && gm->IsCamAllowToRotate() && tuning.level_end_state != 0) {
    // A target of exactly zero is first nudged to 0.1 degrees, and from the next frame on the
    // orbit target grows by 30 degrees a second.
    if (desiredRot != 0.0f) {
      desiredRotLevelComp += dt * kOrbitSpeed;
    } else {
      camRotator->transform.SetLocalRotation(Quat::Euler({0, 0.1f, 0}));
      desiredRotLevelComp = desiredRot = 0.1f;
    }
    TurnToward(desiredRotLevelComp, dt * kOrbitCatchUp);
    return;
  }
  if (!Steer(dt)) return;
  TurnToward(desiredRot, dt * damping);
}

bool WorldCameraController::Steer(float dt) {
  const Input& input = App::Current().input;
  if (input.TouchCount() > 0) {
    _touch = input.GetTouch(0);
    if (_mIsSwiping) {
      const float width = std::max(1.0f, App::Current().screenSize.x);
      // The distance is a share of the screen width, so on 1000 pixels a move must pass 10 pixels.
      // The start point moves along with each Began or Moved frame, which makes this the travel
      // since the last such frame.
      const Vec2 d = (_touch.position - _mStartingTouch) * (1.0f / width);
      if (d.Length() > kSwipeThreshold) {
        if (std::abs(d.y) <= std::abs(d.x)) {
          if (d.x < 0.0f) {
            if (desiredRot > -kSteerLimit) desiredRot -= rotSpeed * dt;
          } else if (desiredRot < kSteerLimit) {
            desiredRot += rotSpeed * dt;
          }
        }
        _mIsSwiping = false;
      }
    }
    if (_touch.phase != TouchPhase::Began && _touch.phase != TouchPhase::Moved) return false;
    _mStartingTouch = _touch.position;
    _mIsSwiping = true;
  } else if (_touch.phase == TouchPhase::Ended) {
    _mIsSwiping = false;
  }
  if (input.GetKey(keys::kLeftArrow) && desiredRot < kSteerLimit) desiredRot += rotSpeed * dt;
  if (input.GetKey(keys::kRightArrow) && desiredRot > -kSteerLimit) desiredRot -= rotSpeed * dt;
  return true;
}

void WorldCameraController::TurnToward(float yaw, float factor) {
  Transform& pivot = camRotator->transform;
  // At 60 frames a second a damping of 10 covers about a sixth of the remaining angle per frame;
  // the clamp keeps a long frame from overshooting the target.
  pivot.SetLocalRotation(Quat::Slerp(pivot.LocalRotation(), Quat::Euler({0, yaw, 0}), std::clamp(factor, 0.0f, 1.0f)));
}

void WorldCameraController::Describe(nlohmann::json& out) const {
  out["desiredRot"] = desiredRot;
  out["desiredRotLevelComp"] = desiredRotLevelComp;
  out["_mIsSwiping"] = _mIsSwiping;
  out["enabled"] = IsEnabled();
  out["pivotYaw"] = camRotator ? camRotator->transform.LocalRotation().EulerAngles().y : 0.0f;
}

}  // namespace kindling
