/*
 * Runs a visitor through repeated visits. VisitCycle hides it, waits, then shows it in the Coming
 * state; OnFrame walks it along its points; EndOfPath turns Coming into Idle and schedules
 * GoingBackState, and after the going walk starts VisitCycle again. vipCharacterState decides what
 * a frame does, and moveToExit marks a visitor that has been sent off. Both walks share
 * currentPathIndex, so it returns to 0 whenever the path changes.
 */
#include "bonus/vip_character_movement.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/fields_script.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

const char* StateName(VipCharacterState state) {
  switch (state) {
    case VipCharacterState::Coming: return "Coming";
    case VipCharacterState::Idle: return "Idle";
    case VipCharacterState::Going: return "Going";
    case VipCharacterState::None: break;
  }
  return "None";
}

// Copies the positions once, so points moved later don't change the walk. Null entries are
// skipped, which shifts the indexes of those behind them.
std::vector<Vec3> Points(const std::vector<SceneObject*>& path, bool flat) {
  std::vector<Vec3> points;
  points.reserve(path.size());
  for (const SceneObject* point : path) {
    if (!point) continue;
    Vec3 at = point->transform.Position();
    if (flat) at.y = VipCharacterMovement::kFlatPathHeight;
    points.push_back(at);
  }
  return points;
}

}  // namespace

bool VipCharacterMovement::LevelCompleted() {
  const GameManager* gm = GameManager::Instance;
  return gm && gm->IsLevelIsCompleted();
}

void VipCharacterMovement::OnFirstFrame() {
  const Preferences& p = Preferences::Instance();
  const GamePlayGui* screen = GamePlayGui::instance;
  // Leaving here starts no cycle: the state stays None and OnFrame has nothing to do.
  if (p.vip_bonus == 0 || (screen && screen->stopVip)) return;
  const FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (field && field->fieldPathScript) {
    const bool flat = p.vip_improved == 0;
    vipCharacterComingPath = Points(field->fieldPathScript->vipComingPath, flat);
    vipCharacterGoingPath = Points(field->fieldPathScript->vipGoingPath, flat);
  }
  // It enters where its walk begins.
  if (!vipCharacterComingPath.empty()) GetTransform().SetPosition(vipCharacterComingPath.front());
  if (!camera) {
    if (Camera* main = Camera::Main(App::Current().scenes)) camera = &main->Object();
  }
  _started = true;
  StartSequence(VisitCycle());
}

Sequence VipCharacterMovement::VisitCycle() {
  vipCharacterState = VipCharacterState::None;
  currentPathIndex = 0;
  ShowMe(false);
  if (LevelCompleted()) {
    Object().SwitchOff();
    co_return;
  }
  co_await WaitFor(static_cast<float>(Preferences::Instance().vip_time_frequency));
  // Asked again because the figure may have been completed during the wait; a visitor would
  // otherwise still walk in.
  if (LevelCompleted()) {
    Object().SwitchOff();
    co_return;
  }
  // Cleared only after the wait. Until then the flag of the previous visit makes a stray
  // GoingBackState return at once.
  moveToExit = false;
  ShowMe(true);
  vipCharacterState = VipCharacterState::Coming;
  CallLater("ActiveButton", kButtonDelaySeconds, [this] { ActiveButton(); });
}

void VipCharacterMovement::RestartVisitCycle() {
  // Ends a cycle that is still waiting, so that two never run side by side and show the visitor
  // twice.
  StopAllSequences();
  StartSequence(VisitCycle());
}

void VipCharacterMovement::OnFrame() {
  switch (vipCharacterState) {
    case VipCharacterState::Coming: Walk(vipCharacterComingPath); return;
    case VipCharacterState::Going: Walk(vipCharacterGoingPath); return;
    case VipCharacterState::Idle:
      if (!moveToExit && camera) {
        const Vec3 at = GetTransform().Position();
        const Vec3 eye = camera->transform.Position();
        // The camera's height is replaced by the visitor's own, so it turns toward the camera
        // without tilting up or down.
        GetTransform().LookAt(Vec3{eye.x, at.y, eye.z});
      }
      return;
    case VipCharacterState::None: return;
  }
}

void VipCharacterMovement::Walk(const std::vector<Vec3>& path) {
  const auto i = static_cast<std::size_t>(currentPathIndex);
  // An empty path lands here on its first frame, and the index check keeps path[i] below in range.
  if (currentPathIndex < 0 || i >= path.size()) {
    // A level without this walk: as if it had been walked, rather than stop the visits.
    if (!_missingPointReported) {
      Log::Warning("VipCharacterMovement: no point " + std::to_string(currentPathIndex) + " on the " +
                   StateName(vipCharacterState) + " path; skipping it");
    }
    _missingPointReported = true;
    EndOfPath();
    return;
  }
  Transform& self = GetTransform();
  const Vec3 target = path[i];
  const Vec3 to = target - self.Position();
  const float step = speed * App::Current().clock.DeltaTime();
  const float distance = to.Length();
  // At speed 2.5 a 0.02 s frame gives a step of 0.05. From 0.03 away it lands on the point instead
  // of overshooting, and a distance of 0 takes the same branch, so nothing is divided by zero.
  self.SetPosition(distance <= step ? target : self.Position() + to * (step / distance));
  // Within 0.1 the point counts as reached, and the next leg starts from where the visitor stands.
  if (Distance(self.Position(), target) >= kArriveDistance) return;
  if (i + 1 < path.size()) {
    ++currentPathIndex;
    TurnToward(path[i + 1]);
  } else {
    EndOfPath();
  }
}

void VipCharacterMovement::EndOfPath() {
  // Walk is the only caller and runs only in Coming and Going, so whatever passes this block has
  // finished the going walk.
  if (vipCharacterState == VipCharacterState::Coming) {
    currentPathIndex = 0;
    if (vipAnimator) vipAnimator->SetBool(kWaveParameter, true);
    vipCharacterState = VipCharacterState::Idle;
    CallLater("GoingBackState", static_cast<float>(Preferences::Instance().vip_time_stay), [this] { GoingBackState(); });
    return;
  }
  if (!vipCharacterComingPath.empty()) GetTransform().SetLocalPosition(vipCharacterComingPath.front());
  RestartVisitCycle();
}

void VipCharacterMovement::TurnToward(Vec3 point) {
  // The small offset leaves a direction to look in even when the visitor stands exactly on the
  // point.
  _tempRotation = point + Vec3{0.001f, 0.001f, 0.001f};
  // The previous turn may still be running, and two tweens would pull the same rotation in
  // different directions.
  _turn.Kill();
  _turn = App::Current().tweens.LookAt(GetTransform(), _tempRotation, kTurnSeconds, true).SetEase(Ease::Linear).GetHandle();
}

void VipCharacterMovement::GoingBackState() {
  // One departure per visit: a second call would set the index back to 0 and send the visitor to
  // the start of the going path again.
  if (moveToExit) return;
  moveToExit = true;
  // A stay still running belongs to this visit: it must not send the next one away early.
  CancelCall("GoingBackState");
  if (vipAnimator) vipAnimator->SetBool(kWaveParameter, false);
  vipCharacterState = VipCharacterState::Going;
  currentPathIndex = 0;
  if (!vipCharacterGoingPath.empty()) TurnToward(vipCharacterGoingPath.front());
  DeActiveButton();
}

void VipCharacterMovement::CheckVip() {
  if (Preferences::Instance().vip_bonus != 1) return;
  // In None there is nobody to send off, and in Going the visitor is already leaving.
  if (vipCharacterState == VipCharacterState::Coming || vipCharacterState == VipCharacterState::Idle) GoingBackState();
}

void VipCharacterMovement::ShowMe(bool flag) {
  for (SceneObject* part : vipSkin) {
    if (part) part->SetOn(flag);
  }
}

void VipCharacterMovement::ActiveButton() {
  // Not for a visitor sent away, or stopped with its manager, since the call was made.
  if (vipButton && !moveToExit && Object().IsOnInScene()) vipButton->SwitchOn();
}

void VipCharacterMovement::DeActiveButton() {
  if (vipButton) vipButton->SwitchOff();
}

void VipCharacterMovement::Describe(nlohmann::json& out) const {
  out["variant"] = variant;
  out["vipCharacterState"] = StateName(vipCharacterState);
  out["currentPathIndex"] = currentPathIndex;
  out["moveToExit"] = moveToExit;
  out["started"] = _started;
  // ShowMe switches the parts together, so the first one stands for the whole skin.
  out["visible"] = !vipSkin.empty() && vipSkin.front() && vipSkin.front()->IsOn();
  out["button"] = vipButton && vipButton->IsOn();
  const Vec3 p = GetTransform().Position();
  out["position"] = {p.x, p.y, p.z};
  out["comingPoints"] = vipCharacterComingPath.size();
  out["goingPoints"] = vipCharacterGoingPath.size();
}

}  // namespace kindling
