/*
 * Hands out the figure's slots in order, counts the sticks laid, and runs the end of the level
 * once the slots are used up. Two counters carry the state: readyMatchIndex moves when a worker
 * takes a slot, _laid when its stick lands, and _laid never passes the first. Both start from the
 * saved count, read at creation; the first frame then shows the earlier sticks and checks whether
 * the figure was already complete.
 */
#include "production/field_crops_script.hpp"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "bonus/spawn_buring_charater.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "core/statistics.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_manager.hpp"
#include "production/employee_script.hpp"
#include "production/fields_script.hpp"
#include "production/level_visitor.hpp"
#include "production/reload_box_base.hpp"
#include "scenes/levels/current_level_state.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {

void FieldCropsScript::OnCreated() {
  _field = Object().GetComponent<FieldsScript>();
  // The counters are loaded before joining the progress save, so they already hold the stored
  // count when WriteProgress is first asked for it.
  GetData();
  if (DataManager::Instance) ProgressSave::Join(*this);
}

void FieldCropsScript::OnDestroyed() { ProgressSave::Leave(*this); }

void FieldCropsScript::OnFirstFrame() {
  if (SpawnBuringCharater* spawner = SpawnBuringCharater::instance) spawner->TargetPosition = currentBurnStickPosition;
  // Sticks laid in earlier runs of this level; a saved count past the end shows them all.
  const int laid = std::min(readyMatchIndex, SlotCount());
  for (int i = 0; i < laid; ++i) singleCrops[static_cast<std::size_t>(i)]->SwitchOn();
  CheckLevelCompleted(true);
  if (GamePlayGui* screen = GamePlayGui::instance; screen && screen->offlineBonusManager) screen->offlineBonusManager->SwitchOn();
}

// Each slot is handed out once, because the index moves on with the return. Null means none are
// left, and the caller must expect it.
SceneObject* FieldCropsScript::GetTargetStone() {
  if (readyMatchIndex >= SlotCount()) return nullptr;
  // Stays off: whoever carries the stick switches it on when it lands.
  return singleCrops[static_cast<std::size_t>(readyMatchIndex++)];
}

// The cap keeps landings from outrunning the slots handed out: with 5 handed out, _laid goes from
// 3 to 4, but stays at 5 once there.
void FieldCropsScript::StickLaid() { _laid = std::min(_laid + 1, readyMatchIndex); }

// Completion goes by slots handed out: with 40 slots, an index of 39 returns early and 40 goes on.
// Only the statistic is limited to the first time; the steps after it run on every call that finds
// the figure complete.
void FieldCropsScript::CheckLevelCompleted(bool isStart) {
  const bool wasCompleted = isCompleted;
  isCompleted = readyMatchIndex >= SlotCount();
  if (!isCompleted) return;
  // Once per picture: a start that finds it complete counted it in the run that finished it.
  GameManager* gm = GameManager::Instance;
  if (!isStart && !wasCompleted && gm && Statistics::Instance) Statistics::Instance->PictureCompleted(gm->currentLevelState);
  // The whole pool, spawned or not, so late spawns walk straight to the gathering point.
  if (EmployeeManager* roster = EmployeeManager::Instance) {
    for (EmployeeScript* worker : roster->employeeList) worker->SetGoToHome();
  }
  if (gm) gm->SetIsLevelIsCompleted(true);
  if (_field && _field->reloadBoxBase) _field->reloadBoxBase->AfterLevelComplete();
  SetLevelEndState(isStart);
  if (LevelVisitor::Current) LevelVisitor::Current->CheckVip();
}

void FieldCropsScript::SetLevelEndState(bool isStart) {
  if (burnAbleObject) burnAbleObject->SwitchOn();
  if (mainObject) mainObject->SwitchOff();
  // A figure resumed complete comes back to its level end, so the player can go on.
  if (GamePlayGui* screen = GamePlayGui::instance) {
    if (isStart) {
      screen->ResumeLevelEnd();
    } else {
      screen->ActiveCongratsPanel();
    }
  }
  GameManager* game = GameManager::Instance;
  if (game && game->completeParticles) game->completeParticles->SwitchOn();
}

void FieldCropsScript::PreviewNextBtn() { StartSequence(PreviewNextSequence()); }

Sequence FieldCropsScript::PreviewNextSequence() {
  GameManager* game = GameManager::Instance;
  if (game && Preferences::Instance().gems_on_level_complete == 0) game->HideButtons();
  BoxOpen();
  co_await WaitFor(kPreviewSeconds);
}

// Only rocket and candle levels have this step. Without a game manager the kind falls back to
// match sticks, so nothing opens. The match box appears at once, the fire box goes off after
// kFireBoxDelay.
void FieldCropsScript::BoxOpen() {
  GameManager* game = GameManager::Instance;
  const CurrentLevelState kind = game ? game->currentLevelState : CurrentLevelState::MatchSticksState;
  if (kind != CurrentLevelState::RocketState && kind != CurrentLevelState::Candle) return;
  CallLater("DisableFireBox", kFireBoxDelay, [this] { DisableFireBox(); });
  if (matchBox) matchBox->SwitchOn();
}

void FieldCropsScript::DisableFireBox() {
  if (fireBox) fireBox->SwitchOff();
}

// Both tweens share one duration and a linear pace, so position and rotation arrive together. The
// values are local, so the end marker must be placed in the same parent space as the camera.
void FieldCropsScript::CameraTransformation() {
  App& app = App::Current();
  Camera* camera = Camera::Main(app.scenes);
  if (!camera || !cameraEndingPosition) return;
  Transform& cam = camera->GetTransform();
  const Transform& end = cameraEndingPosition->transform;
  app.tweens.MoveLocalTo(cam, end.LocalPosition(), kCameraMoveSeconds).SetEase(Ease::Linear);
  app.tweens.RotateLocalTo(cam, end.LocalRotation(), kCameraMoveSeconds).SetEase(Ease::Linear);
}

void FieldCropsScript::WriteProgress(DataManager& data) {
  // After next is pressed this figure's count is no longer written, and the stored index stays as
  // it is.
  if (!isNextPressed) data.SetCurrentStickIndex(SavedStickIndex());
}

void FieldCropsScript::GetData() {
  DataManager* data = DataManager::Instance;
  if (!data) return;
  // A damaged count would hand out slots before the first or past the last.
  const int stored = data->CurrentStickIndex();
  // With 80 slots, a stored 120 becomes 80 and a stored -3 becomes 0. Nobody carries a stick at
  // load, so _laid starts equal to the handed-out count.
  readyMatchIndex = std::clamp(stored, 0, SlotCount());
  _laid = readyMatchIndex;
  if (readyMatchIndex != stored) {
    Log::Warning("Saved CurrentStickIndex " + std::to_string(stored) + " is outside this figure's 0.." +
                 std::to_string(SlotCount()) + ", using " + std::to_string(readyMatchIndex));
  }
}

void FieldCropsScript::Describe(nlohmann::json& out) const {
  out["readyMatchIndex"] = readyMatchIndex;
  out["sticksLaid"] = _laid;
  out["savedStickIndex"] = SavedStickIndex();
  out["slotCount"] = SlotCount();
  out["isCompleted"] = isCompleted;
  out["isNextPressed"] = isNextPressed;
}

}  // namespace kindling
