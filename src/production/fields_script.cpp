/*
 * Fits one built level into the running game. Initialize puts the level's camera pose on the
 * shared world camera, switches on the mask camera where the level asks for it and hands the
 * level's kind to the game manager. The first frame readies whichever fire manager the level has.
 * Steps whose object is missing are skipped.
 */
#include "production/fields_script.hpp"

#include "bonus/burning_manager.hpp"
#include "bonus/rocket_manager.hpp"
#include "bonus/world_camera_controller.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/scene/scene.hpp"
#include "production/field_manager.hpp"
#include "production/reload_box_base.hpp"

namespace kindling {

void FieldsScript::OnCreated() {
  if (Preferences::Instance().new_ui_effects != 1 || !superWorkerPosition) return;
  SceneObject& spot = Object().GetScene().CreateObject("NewWorkerSpawnPosition");
  // Only x and z shift: a marker at (2, 0, 1) gives a spot at (1.81, 0, 0.4).
  spot.transform.SetPosition(superWorkerPosition->transform.Position() + Vec3{kSpawnOffsetX, 0, kSpawnOffsetZ});
  newWorkerSpawnPosition = &spot;
}

void FieldsScript::OnFirstFrame() {
  if (burningManager) {
    ActiveCurrentBox();
    burningManager->AssignSticks();
  }
  if (rocketBurningManager) {
    // The field manager's delay wins; the rocket manager's own is used only when no field manager
    // exists.
    rocketBurningManager->Prepare(FieldManager::Instance ? FieldManager::Instance->rocketFireDelay : rocketBurningManager->delay);
  }
}

void FieldsScript::Initialize() {
  GameManager* game = GameManager::Instance;
  if (game && game->worldCameraController && cameraPosition) {
    if (auto* controller = game->worldCameraController->GetComponent<WorldCameraController>()) controller->InitializeCamera();
    Transform& camera = game->worldCameraController->transform;
    // Set after InitializeCamera, so the level's pose replaces whatever pose that call left.
    camera.SetLocalPosition(cameraPosition->transform.LocalPosition());
    camera.SetLocalRotation(cameraPosition->transform.LocalRotation());
  }
  if (isMaskCamera && game && game->maskCamera) game->maskCamera->SwitchOn();
  AssignState();
}

void FieldsScript::ActiveCurrentBox() {
  if (reloadBoxBase) reloadBoxBase->ShowMe(true);
}

void FieldsScript::AssignState() {
  if (GameManager* game = GameManager::Instance) game->currentLevelState = currentLevelStateLevel;
}

}  // namespace kindling
