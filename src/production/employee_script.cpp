/*
 * Runs one worker as a state machine stepped by CustomUpdate. The usual round is Backward in the
 * line, Forward with a stick, Dropping, IdleWatering while the stick is put down, Exit, and
 * Backward again. The step out of the line comes from ReadyToMoveTowardTarget and the step out of
 * IdleWatering from a tween's completion, not from the frame update. SetGoToHome breaks the round
 * from whatever state the worker is in and leads through GoingToHome and MoveInCircle to Idle.
 */
#include "production/employee_script.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/economy_boosters.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "core/sound_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_manager.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_unit_script.hpp"
#include "production/fields_script.hpp"
#include "production/reload_box_base.hpp"
#include "production/unit_manager.hpp"

namespace kindling {
namespace {

constexpr const char* kPointTag = "Point";
constexpr float kTurnSeconds = 0.1f;
constexpr float kFinalTurnSeconds = 0.2f;
constexpr float kDropDelay = 0.2f;
constexpr float kDropSeconds = 0.2f;
constexpr float kSlotPopScale = 1.4f;
constexpr float kSlotPopSeconds = 0.5f;
constexpr std::array<const char*, 4> kCelebrations{"Cheering", "Excited", "SambaDance", "GangamStyle"};

// Steps at most maxStep toward the target and never past it: with 5 units to go and a step of 0.5,
// a tenth of the way is added. The tiny-distance test keeps the division away from zero.
Vec3 MoveTowardsPoint(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 delta = to - from;
  const float distance = delta.Length();
  if (distance <= maxStep || distance < 1e-6f) return to;
  return from + delta * (maxStep / distance);
}

FieldsScript* ActiveField() { return FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr; }

const char* StateName(EmployeeScript::State state) {
  switch (state) {
    case EmployeeScript::State::Forward: return "Forward";
    case EmployeeScript::State::Backward: return "Backward";
    case EmployeeScript::State::Dropping: return "Dropping";
    case EmployeeScript::State::IdleWatering: return "IdleWatering";
    case EmployeeScript::State::Exit: return "Exit";
    case EmployeeScript::State::Rest: return "Rest";
    case EmployeeScript::State::MoveInCircle: return "MoveInCircle";
    case EmployeeScript::State::Idle: return "Idle";
    case EmployeeScript::State::Dance: return "Dance";
    case EmployeeScript::State::GoingToHome: return "GoingToHome";
  }
  return "?";
}

}  // namespace

void EmployeeScript::OnCreated() {
  _animator = Object().GetComponent<Animator>();
  _stickMeshRenderer = stickMeshFilter ? stickMeshFilter->GetComponent<MeshRenderer>() : nullptr;
}

void EmployeeScript::OnContact(SceneObject& other) {
  if (other.tag == kPointTag && UnitManager::Instance) UnitManager::Instance->StartWorking();
}

// Forward and Dropping use the same distance, so arrival takes two updates: the first only changes
// the state, the second steps again and lays the stick. A missing target leaves the worker where
// it stands, without an error.
void EmployeeScript::CustomUpdate() {
  switch (employeeState) {
    case State::Forward:
      if (!targetStone) break;
      if (WalkTo(*targetStone) < kReachDistance) employeeState = State::Dropping;
      break;
    case State::Backward:
      MoveBackward();
      break;
    case State::Dropping:
      if (!targetStone) break;
      if (WalkTo(*targetStone) < kReachDistance) {
        // The state changes before DropMatch, so the next update holds the putting-down pose and
        // does not come back here to drop again.
        employeeState = State::IdleWatering;
        DropMatch();
      }
      break;
    case State::IdleWatering:
      // IdleWatering has no exit of its own; WorkAfterPlacingMatch ends it when the drop tween
      // completes.
      HoldStickAt(IsJigsawLevel() ? jigSawPlacingPosition : StickPlacingPosition);
      break;
    case State::Exit:
      if (exitPoint.empty() || !exitPoint.front()) break;
      if (WalkTo(*exitPoint.front()) < kReachDistance) JoinLineAfterExit();
      break;
    case State::Rest:
      Object().SwitchOff();
      break;
    case State::MoveInCircle:
      MoveInCircleStep();
      break;
    case State::Idle:
    case State::Dance:
      break;
    case State::GoingToHome:
      GoToHomeStep();
      break;
    default:
      throw std::out_of_range("EmployeeScript: state " + std::to_string(static_cast<int>(employeeState)));
  }

  if (GameManager* gm = GameManager::Instance) {
    if (gm->isBoostEnable && _animator) _animator->speed = gm->boostFactor;
    if (trailEffect) trailEffect->SetOn(gm->IsTap() || gm->TempSpeedBooster());
  }
}

// Speed is read from the game manager on each step, so a change of pace takes effect at once;
// without a manager the speed is zero and the worker stands still. The transform is written only
// when the position really changes.
Vec3 EmployeeScript::MoveTowards(Vec3 from, Vec3 point) {
  const float speed = GameManager::Instance ? GameManager::Instance->currentSpeed : 0.0f;
  const Vec3 to = MoveTowardsPoint(from, point, speed * App::Current().clock.DeltaTime());
  if (!(to == from)) GetTransform().SetPosition(to);
  return to;
}

// The distance is measured after the step, so callers notice an arrival in the same frame in which
// it happens.
float EmployeeScript::WalkTo(const SceneObject& point) {
  const Vec3 target = point.transform.Position();
  const Vec3 now = MoveTowards(GetTransform().Position(), target);
  TurnTowards(target);
  return Distance(now, target);
}

void EmployeeScript::TurnTowards(Vec3 point) {
  // The nudge keeps the look direction from vanishing when standing right on the point.
  const Vec3 look = point + Vec3{0.001f, 0.001f, 0.001f};
  // Walking straight at the point it already turns (or turned) to: the facing stays right, and
  // a fresh turn every frame would only cost time.
  if (look == _tempRotation) return;
  _tempRotation = look;
  // A boost shortens the turn to match the faster walk: a factor of 2 gives 0.05 s in place of 0.1
  // s. Zero or negative factors fall back to 1, which keeps the division valid.
  const float boost = GameManager::Instance && GameManager::Instance->boostFactor > 0.0f
                          ? GameManager::Instance->boostFactor
                          : 1.0f;
  // One turn at a time: the newest one replaces the last, as it would overrule it anyway.
  _turn.Kill();
  _turn = App::Current()
              .tweens.LookAt(GetTransform(), _tempRotation, kTurnSeconds / boost, true)
              .SetEase(Ease::Linear)
              .GetHandle();
}

// The line is walked from high indexes down to _targetIndex, the worker's place. One that joins at
// point 7 with place 2 passes 6, 5, 4 and 3 and idles at 2. When its place moves forward, the test
// at the point lets it walk on from there.
void EmployeeScript::MoveBackward() {
  if (pathTowardsMatchStick.empty()) return;
  currentIndex = InPath(currentIndex, static_cast<int>(pathTowardsMatchStick.size()), "line");
  const SceneObject* point = pathTowardsMatchStick[static_cast<std::size_t>(currentIndex)];
  if (!point) return;
  const Vec3 target = point->transform.Position();
  const Vec3 from = GetTransform().Position();
  TurnTowards(target);
  if (Distance(MoveTowards(from, target), target) < kLineReachDistance) {
    if (_targetIndex < currentIndex) {
      --currentIndex;
    } else {
      Play("Idle");
    }
  }
}

// Count must be at least 1, since clamping to an upper bound below zero is undefined; both callers
// return on an empty path first. With 5 points, index 9 becomes 4. The reported flag is shared by
// both paths, so a worker logs one warning in all.
int EmployeeScript::InPath(int index, int count, const char* path) {
  const int inside = std::clamp(index, 0, count - 1);
  if (inside != index && !_indexReported) {
    Log::Warning(std::string("EmployeeScript: no point ") + std::to_string(index) + " on the " + path + " path of " +
                 std::to_string(count) + "; using " + std::to_string(inside));
  }
  _indexReported = _indexReported || inside != index;
  return inside;
}

// Mind the parameter names: `index` is the place to stop at, while `targetIndex` is the path point
// the walk starts from. The one-argument form changes only the place to stop at and leaves the
// walk where it is.
void EmployeeScript::UpdatePositionInQueue(int index, int targetIndex, bool /*changeDirection*/) {
  currentIndex = targetIndex;
  _targetIndex = index;
}

void EmployeeScript::ReadyToMoveTowardTarget() {
  try {
    // Taking a slot advances the figure's counter, so a worker that already carries a stick, or
    // has finished gathering, must leave before that call or a slot would be used up for nothing.
    if (employeeState == State::Idle || _isCarried) return;
    currentIndex = 0;
    if (SoundManager::instance) SoundManager::instance->PlayPickUp();
    _targetObject = FieldManager::Instance ? FieldManager::Instance->GetTargetStone() : nullptr;
    if (_targetObject) {
      targetStone = _targetObject;
      otherStoneMesh = _targetObject->GetComponent<MeshRenderer>();
      // The stick in hand is made to look like the piece it will become: it takes the slot's
      // materials, mesh and scale, while the slot object itself stays off until landing.
      if (_stickMeshRenderer && otherStoneMesh) _stickMeshRenderer->materials = otherStoneMesh->materials;
      if (Preferences::Instance().new_golden_effect == 1 && goldenEffect) {
        const bool golden = EconomyBoosters::Current && EconomyBoosters::Current->IsGoldenWaterBoosterActive();
        goldenEffect->SetOn(golden);
      }
      if (_stickMeshRenderer && otherStoneMesh) {
        _stickMeshRenderer->mesh = otherStoneMesh->mesh;
        _stickMeshRenderer->meshName = otherStoneMesh->meshName;
      }
      if (stickMeshFilter) {
        stickMeshFilter->transform.SetLocalScale(_targetObject->transform.LocalScale());
        stickMeshFilter->SwitchOn();
      }
      _isCarried = true;
      Play("HoldWalk");
      // Set only when a slot was found; otherwise the worker keeps its state and stays in the
      // line.
      employeeState = State::Forward;
    }
    // Slot or not, one stick leaves the box.
    if (FieldsScript* field = ActiveField(); field && field->reloadBoxBase) field->reloadBoxBase->HideStick();
  } catch (const std::exception& e) {
    // Logged, and the game goes on: one worker's trouble must not end the run.
    Log::Error(std::string("EmployeeScript: letting a worker go failed: ") + e.what());
  }
}

void EmployeeScript::DropMatch() {
  if (!_isCarried) return;
  Play("Drop");
  // The tween also serves as the timer for the landing: 0.2 s delay plus 0.2 s scaling puts
  // WorkAfterPlacingMatch about 0.4 s after the drop begins, even if the scale is already 1.
  App::Current()
      .tweens.ScaleTo(GetTransform(), 1.0f, kDropSeconds)
      .SetDelay(kDropDelay)
      .OnComplete([this] { WorkAfterPlacingMatch(); });
  _isCarried = false;
}

void EmployeeScript::WorkAfterPlacingMatch() {
  if (stickMeshFilter) stickMeshFilter->SwitchOff();
  currentIndex = 0;
  // Exit has to be set before the completion check below. If the figure is complete, that check
  // sends the whole pool home, this worker included, and setting Exit afterwards would undo it.
  employeeState = State::Exit;
  Play("Walk");
  SceneObject* slot = _targetObject;
  if (!slot) return;
  GameManager* gm = GameManager::Instance;
  if (gm) gm->ActivateParticle(*slot);
  slot->SwitchOn();
  // The authored scale is read before the pop overwrites it, as the tween needs it to return to.
  // The pop size is absolute, 1.4 on each axis, whatever the slot's own scale.
  const Vec3 scale = slot->transform.LocalScale();
  slot->transform.SetLocalScale(Vec3::One() * kSlotPopScale);
  App::Current().tweens.ScaleTo(slot->transform, scale, kSlotPopSeconds).SetEase(Ease::OutBounce);
  if (FieldsScript* field = ActiveField(); field && field->fieldCropsScript) {
    field->fieldCropsScript->CheckLevelCompleted(false);
  }
  if (SoundManager::instance) SoundManager::instance->PlayRockPlacement();
  // Laid and paid together, so no save can hold one without the other. Paid at landing: a
  // golden-stick booster counts as it stands now, not at pick-up.
  if (FieldsScript* field = ActiveField(); field && field->fieldCropsScript) field->fieldCropsScript->StickLaid();
  if (gm) gm->UpdateMoney();
  if (EmployeeManager::Instance) EmployeeManager::Instance->ShowTextEffect(*slot);
}

void EmployeeScript::JoinLineAfterExit() {
  Play("Walk");
  // The walk back begins at the far end of the line path, its last point; an empty path gives 0
  // instead of -1.
  currentIndex = pathTowardsMatchStick.empty() ? 0 : static_cast<int>(pathTowardsMatchStick.size()) - 1;
  // The stick is still switched off, so its return from the putting-down pose to the carrying pose
  // is not seen.
  HoldStickAt(IsJigsawLevel() ? jigSawPosition : currentStickPosition);
  employeeState = State::Backward;
  if (FieldsScript* field = ActiveField(); field && field->fieldUnitScript) {
    field->fieldUnitScript->AddToQueue(*this, false);
  }
}

// Called on the whole pool, including workers not yet in play, so it must hold from any state.
// Resetting the index makes the gathering walk start at the first of finalPoints.
void EmployeeScript::SetGoToHome() {
  if (stickMeshFilter) stickMeshFilter->SwitchOff();
  employeeState = State::GoingToHome;
  finalDestinationIndex = 0;
}

void EmployeeScript::GoToHomeStep() {
  if (!finalDestination) return;
  if (WalkTo(*finalDestination) >= kReachDistance) {
    Play("Walk");
  } else {
    employeeState = State::MoveInCircle;
  }
}

// The points are walked in order, one target at a time, and only the last one ends the walk. Idle
// then stops further steps, so the closing turn toward the centre runs undisturbed, and
// finalPositionReached becomes true only when that turn completes, 0.2 s later.
void EmployeeScript::MoveInCircleStep() {
  if (finalPoints.empty()) return;
  finalDestinationIndex = InPath(finalDestinationIndex, static_cast<int>(finalPoints.size()), "gathering");
  const SceneObject* point = finalPoints[static_cast<std::size_t>(finalDestinationIndex)];
  if (!point) return;
  if (WalkTo(*point) >= kReachDistance) return;
  if (finalDestinationIndex < static_cast<int>(finalPoints.size()) - 1) {
    ++finalDestinationIndex;
    return;
  }
  employeeState = State::Idle;
  const Vec3 center = _centerPosition ? _centerPosition->transform.Position() : GetTransform().Position();
  // A walking turn may still be running and would pull against the closing one.
  _turn.Kill();
  _turn = App::Current()
              .tweens.LookAt(GetTransform(), center, kFinalTurnSeconds)
              .OnComplete([this] {
                finalPositionReached = true;
                if (_animator) {
                  _animator->Play("Idle", 0);
                  _animator->Play("Idle", 1);
                }
              })
              .GetHandle();
  // Workers beyond the circle's ten places leave the picture here; their turn still ends.
  if (!isMoveInCircle) Object().SwitchOff();
}

void EmployeeScript::PlayCelebration() {
  const int pick = App::Current().random.Range(0, static_cast<int>(kCelebrations.size()));
  if (!_animator) return;
  _animator->Play(kCelebrations[static_cast<std::size_t>(pick)], 0);
  _animator->Play(kCelebrations[static_cast<std::size_t>(pick)], 1);
}

// Local values are copied as they are, so the stick matches the marker only if both hang under the
// same parent.
void EmployeeScript::HoldStickAt(const SceneObject* pose) {
  if (!pose || !stickMeshFilter) return;
  stickMeshFilter->transform.SetLocalPosition(pose->transform.LocalPosition());
  stickMeshFilter->transform.SetLocalRotation(pose->transform.LocalRotation());
}

bool EmployeeScript::IsJigsawLevel() const {
  return GameManager::Instance && GameManager::Instance->currentLevelState == CurrentLevelState::Jigsaw;
}

void EmployeeScript::Play(const char* state) {
  if (_animator) _animator->Play(state);
}

void EmployeeScript::Describe(nlohmann::json& out) const {
  out["employeeState"] = StateName(employeeState);
  out["currentIndex"] = currentIndex;
  out["_targetIndex"] = _targetIndex;
  out["_isCarried"] = _isCarried;
  out["finalDestinationIndex"] = finalDestinationIndex;
  out["finalPositionReached"] = finalPositionReached;
  out["isMoveInCircle"] = isMoveInCircle;
  out["targetStone"] = targetStone ? nlohmann::json(targetStone->name) : nlohmann::json(nullptr);
  const Vec3 p = GetTransform().Position();
  out["position"] = {p.x, p.y, p.z};
}

}  // namespace kindling
