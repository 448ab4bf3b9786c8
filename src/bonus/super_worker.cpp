/*
 * Drives a worker through one visit: walk in, throw sticks, walk back, switch off. OnMove starts
 * the visit and OnFrame does the walking; on arrival StartFire sets the state to None, so OnFrame
 * rests while the Throwing sequence runs. Each round shows a stick in the hand, releases it and
 * updates the sticks on the back. ShowStick ends the round by calling Go once the level is
 * complete or the stick limit is reached, and Go sends the worker home.
 */
#include "bonus/super_worker.hpp"

#include <nlohmann/json.hpp>

#include "bonus/super_worker_manager.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/match_script.hpp"

namespace kindling {
namespace {

const char* StateName(WorkerState state) {
  switch (state) {
    case WorkerState::Forward: return "Forward";
    case WorkerState::Backward: return "Backward";
    case WorkerState::None: break;
  }
  return "None";
}

// Walks toward `goal` at `speed`; true once there.
bool Walk(Transform& self, Vec3 goal, float speed) {
  const Vec3 to = goal - self.Position();
  const float step = speed * App::Current().clock.DeltaTime();
  const float distance = to.Length();
  // At speed 10 and a 0.05 s frame the step is 0.5, so from 3 units away the worker covers a sixth
  // of the way. A distance within the step lands on the goal, which also keeps a zero distance out
  // of the division.
  self.SetPosition(distance <= step ? goal : self.Position() + to * (step / distance));
  return Distance(self.Position(), goal) < SuperWorker::kArriveDistance;
}

}  // namespace

void SuperWorker::OnCreated() {
  // The walk back ends here, so the worker must be created at the place it should return to.
  _startPosition = GetTransform().Position();
  if (stickForAttack) _attackStickMesh = stickForAttack->GetComponent<MeshRenderer>();
}

void SuperWorker::OnMove(Vec3 fallTarget) {
  // A new visit mid-throw still sends the stick already holding a slot, or that slot stays empty.
  ReleaseStick();
  _target = fallTarget;
  Object().SwitchOn();
  _currentStickCount = 0;
  _firing = false;
  StopAllSequences();
  const Vec3 at = GetTransform().Position();
  // The worker's own height is used, so it turns without tilting. The small offset leaves a
  // direction to look in even when the goal has the worker's x and z.
  GetTransform().LookAt(Vec3{fallTarget.x + 0.001f, at.y, fallTarget.z + 0.001f});
  workerState = WorkerState::Forward;
}

void SuperWorker::OnFrame() {
  Transform& self = GetTransform();
  if (workerState == WorkerState::Forward) {
    if (Walk(self, _target, speed)) StartFire();
  } else if (workerState == WorkerState::Backward) {
    if (Walk(self, _startPosition, speed)) {
      workerState = WorkerState::None;
      Object().SwitchOff();
    }
  }
}

bool SuperWorker::PathCompleted(Vec3 target) const { return Distance(GetTransform().Position(), target) < kArriveDistance; }

void SuperWorker::StartFire() {
  workerState = WorkerState::None;
  _firing = true;
  StartSequence(Throwing());
}

Sequence SuperWorker::Throwing() {
  while (_firing) {
    ShowStick();
    // ShowStick may have called Go, which clears _firing; leaving here avoids one more release and
    // one more stick off the back.
    if (!_firing) break;
    co_await WaitFor(kShowToReleaseSeconds);
    ReleaseStick();
    co_await WaitFor(kReleaseToNextSeconds);
    workingAction();
  }
}

// The sequence is not stopped here. Called in the middle of a throw, Go lets that throw finish
// while the worker already walks, and the loop then ends on _firing.
void SuperWorker::Go() {
  _firing = false;
  workerState = WorkerState::Backward;
  const Vec3 at = GetTransform().Position();
  GetTransform().LookAt(Vec3{_startPosition.x + 0.001f, at.y, _startPosition.z + 0.001f});
}

void SuperWorker::ShowStick() {
  const GameManager* gm = GameManager::Instance;
  const bool completed = !gm || gm->IsLevelIsCompleted();
  SuperWorkerManager* manager = SuperWorkerManager::Instance;
  // Cleared before the early returns, so a swing that gets no stick has nothing to release.
  _currentStick = nullptr;
  if (completed || _currentStickCount >= Preferences::Instance().super_sticks_amount || !manager) {
    Go();
    return;
  }
  // Every pooled stick still flying: this throw waits for the next swing.
  MatchScript* stick = manager->GetStick();
  if (!stick) return;
  if (stickForAttack) stickForAttack->SwitchOn();
  // Counted only once a stick is in hand, so a swing that found the pool busy does not use up the
  // visit's allowance.
  ++_currentStickCount;
  _currentStick = stick;
  stick->SetTarget();
  if (!stick->target) return;
  const Vec3 at = GetTransform().Position();
  const Vec3 slot = stick->target->transform.Position();
  GetTransform().LookAt(Vec3{slot.x + 0.001f, at.y, slot.z + 0.001f});
  const MeshRenderer* slotMesh = stick->target->GetComponent<MeshRenderer>();
  if (_attackStickMesh && slotMesh) {
    // The stick in the hand takes the look of the slot it is meant for.
    _attackStickMesh->mesh = slotMesh->mesh;
    _attackStickMesh->meshName = slotMesh->meshName;
  }
}

void SuperWorker::ReleaseStick() {
  if (!_currentStick || !stickForAttack) return;
  _currentStick->Fire(*stickForAttack, _attackStickMesh);
  // Makes a second call do nothing, so OnMove can call this whether or not a throw is under way.
  _currentStick = nullptr;
  stickForAttack->SwitchOff();
}

// With three sticks on the back, calls one to three hide one each. The fourth finds index 3 out of
// range, raises the counter to 4, shows all three again and starts over from 0.
void SuperWorker::workingAction() {
  if (StickCounter >= 0 && StickCounter < static_cast<int>(sticksInBack.size())) sticksInBack[StickCounter]->SwitchOff();
  ++StickCounter;
  if (StickCounter > static_cast<int>(sticksInBack.size())) {
    for (SceneObject* back : sticksInBack) back->SwitchOn();
    StickCounter = 0;
  }
  if (stickForAttack) stickForAttack->SwitchOn();
}

void SuperWorker::Describe(nlohmann::json& out) const {
  out["workerState"] = StateName(workerState);
  out["_currentStickCount"] = _currentStickCount;
  out["StickCounter"] = StickCounter;
}

}  // namespace kindling
