/*
 * Drives the finale's match carrier as a state machine stepped once per frame. OnFrame walks the
 * path that belongs to the current state, and EndOfPath picks the next state when the last point
 * is reached. The order is comingPath, startBurningTarget, None during the strike, MoveToTarget,
 * MoveToFire, Idle, None, exit and None again, with an extra stop before MoveToFire if the fire
 * button has not been clicked yet. Pauses end through delayed calls or ChangeStateToFire. The
 * paths share currentPathIndex, so it has to be 0 whenever a new walk begins.
 */
#include "bonus/burning_stick_character.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "bonus/burning_manager.hpp"
#include "bonus/candle_burning_manager.hpp"
#include "bonus/rocket_manager.hpp"
#include "bonus/spawn_buring_charater.hpp"
#include "core/game_manager.hpp"
#include "core/sound_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/app.hpp"
#include "platform/log/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_manager.hpp"
#include "scenes/levels/current_level_state.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

// Copies the pose once and attaches nothing, so this alone does not make the object follow `at`.
// With either one null the object stays where it is.
void PlaceAt(SceneObject* object, const SceneObject* at) {
  if (!object || !at) return;
  object->transform.SetPosition(at->transform.Position());
  object->transform.SetRotation(at->transform.Rotation());
}

}  // namespace

void BurningStickCharacter::OnCreated() { playerAnimator = Object().GetComponent<Animator>(); }

// Without a spawner the result is null and OnFrame leaves the character standing in its state. An
// existing but empty path is different: Walk skips it.
const std::vector<SceneObject*>* BurningStickCharacter::PathOf(CharacterState state) const {
  const SpawnBuringCharater* spawner = SpawnBuringCharater::instance;
  if (!spawner) return nullptr;
  switch (state) {
    case CharacterState::comingPath: return &spawner->characterComingPath;
    case CharacterState::startBurningTarget: return &spawner->characterBurningPath;
    case CharacterState::MoveToTarget: return &spawner->characterTargetPath;
    case CharacterState::MoveToFire: return &spawner->characterFirePath;
    case CharacterState::exit: return &spawner->characterBackPath;
    default: return nullptr;
  }
}

void BurningStickCharacter::OnFrame() {
  switch (characterState) {
    case CharacterState::Idle: IdleStep(); return;
    case CharacterState::startBurning:
    case CharacterState::None: return;
    default: break;
  }
  if (const std::vector<SceneObject*>* path = PathOf(characterState)) Walk(*path);
}

void BurningStickCharacter::Walk(const std::vector<SceneObject*>& path) {
  const auto i = static_cast<std::size_t>(currentPathIndex);
  if (i >= path.size() || !path[i]) {
    // A level without this path: go on as if it had been walked, rather than stand there.
    if (!_emptyPathReported) Log::Warning("BurningStickCharacter: no point " + std::to_string(i) + " on this path; skipping it");
    // Not cleared again here, so a character logs one warning, however many of its paths are
    // missing.
    _emptyPathReported = true;
    EndOfPath();
    return;
  }
  Transform& self = GetTransform();
  const Vec3 target = path[i]->transform.Position();
  const Vec3 toTarget = target - self.Position();
  const float distance = toTarget.Length();
  const float step = boosterFactor * App::Current().clock.DeltaTime();
  // The last step lands on the point instead of overshooting, and a distance of 0 takes that
  // branch too, so nothing is divided by zero. At boosterFactor 3 and a frame of 0.02 s the step
  // is 0.06; from 0.3 away that is a fifth of the way.
  self.SetPosition(distance <= step ? target : self.Position() + toTarget * (step / distance));
  if (Distance(self.Position(), target) >= kArriveDistance) return;
  if (i + 1 < path.size()) {
    ++currentPathIndex;
    TurnToward(path[i + 1]->transform.Position());
  } else {
    EndOfPath();
  }
}

void BurningStickCharacter::EndOfPath() {
  switch (characterState) {
    case CharacterState::comingPath:
      characterState = CharacterState::startBurningTarget;
      currentPathIndex = 0;
      if (matchStick) matchStick->SwitchOn();
      SetAnimation("IsPick", true);
      break;
    case CharacterState::startBurningTarget:
      characterState = CharacterState::None;
      currentPathIndex = 0;
      StartBurning();
      break;
    case CharacterState::MoveToTarget: {
      GameManager* gm = GameManager::Instance;
      // An earlier click on the fire button is honoured on arrival. Otherwise the panel asks,
      // IdleStep runs once, and nothing in this class moves the character on until
      // ChangeStateToFire is called.
      if (gm && gm->isFireButtonAlreadyClick) {
        ChangeStateToFire();
        if (EmployeeManager::Instance) EmployeeManager::Instance->PlayDanceAnimationForEveryCharacter();
      } else {
        if (GamePlayGui::instance) GamePlayGui::instance->ActiveFireConformationPanel();
        characterState = CharacterState::Idle;
      }
      break;
    }
    case CharacterState::MoveToFire:
      // Tells IdleStep that this stop is the one at the fire and not the wait for the button. The
      // index goes to 0 here because ExitState does not reset it.
      isExite = true;
      characterState = CharacterState::Idle;
      currentPathIndex = 0;
      break;
    case CharacterState::exit:
      characterState = CharacterState::None;
      currentPathIndex = 0;
      break;
    default: break;
  }
}

void BurningStickCharacter::TurnToward(Vec3 point) {
  // Holds the point to look at, a hair off the given one, and not a rotation.
  _tempRotation = point + Vec3{0.001f, 0.001f, 0.001f};
  App::Current().tweens.LookAt(GetTransform(), _tempRotation, kTurnSeconds, true).SetEase(Ease::Linear);
}

// The state is None meanwhile, so the character stands still while the delayed calls play out: the
// flame at 0.5 s, the match moved to the hold point at 1.5 s. EndOfPath has already set the index
// to 0 for the walk that follows.
void BurningStickCharacter::StartBurning() {
  SpawnBuringCharater* spawner = SpawnBuringCharater::instance;
  PlaceAt(&Object(), spawner ? spawner->TargetPosition : nullptr);
  PlaceAt(matchStick, burningPoint);
  SetAnimation("IsPick", false);
  SetAnimation("IsBurn", true);
  CallLater("ActiveFire", kFireAfterSeconds, [this] { ActiveFire(); });
  CallLater("Strike", kStrikeSeconds, [this] {
    SetAnimation("IsBurn", false);
    SetAnimation("IsHold", true);
    PlaceAt(matchStick, holdPoint);
    characterState = CharacterState::MoveToTarget;
  });
}

void BurningStickCharacter::ActiveFire() {
  if (fire) fire->SwitchOn();
  if (SoundManager::instance) SoundManager::instance->PlayFinale(FinaleSound::MatchStrike);
}

void BurningStickCharacter::ChangeStateToFire() {
  SetAnimation("IsPick", true);
  // While IsIdle is set it outranks IsPick, so the walking clip appears only once this flag is
  // cleared.
  SetAnimation("IsIdle", false);
  characterState = CharacterState::MoveToFire;
  currentPathIndex = 0;
}

void BurningStickCharacter::IdleStep() {
  SetAnimation("IsBurn", false);
  SetAnimation("IsIdle", true);
  if (isExite) {
    SetAnimation("IsPick", false);
    LightTheFigure();
    CallLater("ExitState", kExitAfterSeconds, [this] { ExitState(); });
  }
  // Leaving Idle at once makes this a single step per stop; otherwise the figure would be lit and
  // ExitState scheduled again on the next frame.
  characterState = CharacterState::None;
}

void BurningStickCharacter::ExitState() {
  SetAnimation("IsPick", true);
  SetAnimation("IsIdle", false);
  characterState = CharacterState::exit;
}

// The level's state selects what is set off. If the matching manager is missing nothing is lit,
// but IdleStep still schedules the exit.
void BurningStickCharacter::LightTheFigure() {
  GameManager* gm = GameManager::Instance;
  SpawnBuringCharater* spawner = SpawnBuringCharater::instance;
  if (!gm || !spawner) return;
  switch (gm->currentLevelState) {
    case CurrentLevelState::MatchSticksState:
      if (SoundManager::instance) SoundManager::instance->PlayFinale(FinaleSound::FireCatch);
      if (spawner->burnManager) spawner->burnManager->PlayFire();
      break;
    case CurrentLevelState::RocketState:
      if (spawner->rocketManager) spawner->rocketManager->PlayFireWork();
      break;
    case CurrentLevelState::Candle:
      if (spawner->candleBurningManager) spawner->candleBurningManager->PlayFireOnCandles();
      break;
    default: break;
  }
}

// Each call stores one flag and plays the clip the flags now select, the first match winning: with
// IsIdle and IsPick both set it is Idle. IsHold is not cleared in this class once the strike has
// set it, so later walks use HoldWalk.
void BurningStickCharacter::SetAnimation(const char* parameter, bool value) {
  if (!playerAnimator) return;
  playerAnimator->SetBool(parameter, value);
  // The body's clips follow the four flags: striking, standing, carrying, walking.
  const char* clip = playerAnimator->GetBool("IsBurn")   ? "Drop"
                     : playerAnimator->GetBool("IsIdle") ? "Idle"
                     : playerAnimator->GetBool("IsPick") || playerAnimator->GetBool("IsHold") ? "HoldWalk"
                                                                                               : "Walk";
  playerAnimator->Play(clip);
}

void BurningStickCharacter::Describe(nlohmann::json& out) const {
  out["characterState"] = static_cast<int>(characterState);
  out["currentPathIndex"] = currentPathIndex;
  out["isExite"] = isExite;
  out["matchLit"] = fire && fire->IsOn();
}

}  // namespace kindling
