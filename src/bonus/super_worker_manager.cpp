/*
 * Hands out sticks and aim points in turn from two lists and updates the sticks that are switched
 * on. A stick's on state doubles as its in-flight mark for GetStick, OnFrame and Describe.
 * SpawnSuperWorker does nothing until Initialize has run with bonus_super at 1.
 */
#include "bonus/super_worker_manager.hpp"

#include <nlohmann/json.hpp>

#include "bonus/super_worker.hpp"
#include "core/preferences.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/curve_target.hpp"
#include "production/match_script.hpp"

namespace kindling {

void SuperWorkerManager::OnCreated() {
  // The first manager keeps the place; a second one neither takes it nor clears it when destroyed.
  if (Instance) return;
  Instance = this;
  AimPointSource::Current = this;
}

void SuperWorkerManager::OnDestroyed() {
  if (Instance != this) return;
  Instance = nullptr;
  // Another source may have taken over since, and it must stay registered.
  if (AimPointSource::Current == this) AimPointSource::Current = nullptr;
}

void SuperWorkerManager::Initialize() {
  if (Preferences::Instance().bonus_super != 1) return;
  for (MatchScript* stick : bulletList) stick->OnSpawn();
  for (CurveTarget* aim : curveList) aim->Object().SwitchOff();
  _initialized = true;
}

void SuperWorkerManager::OnFrame() {
  for (MatchScript* stick : bulletList) {
    if (stick->Object().IsOn()) stick->CustomUpdate();
  }
}

void SuperWorkerManager::SpawnSuperWorker() {
  if (!_initialized || !superWorker || !falPosition) return;
  superWorker->OnMove(falPosition->transform.Position());
}

MatchScript* SuperWorkerManager::GetStick() {
  for (std::size_t tried = 0; tried < bulletList.size(); ++tried) {
    // Each stick is tried at most once. With three sticks, _counter at 2 and stick 2 flying, stick
    // 0 is returned and the next search starts at 1.
    MatchScript* stick = bulletList[_counter];
    _counter = (_counter + 1) % bulletList.size();
    if (!stick->Object().IsOn()) return stick;
  }
  return nullptr;
}

CurveTarget* SuperWorkerManager::GetCurve() {
  if (curveList.empty()) return nullptr;
  // Aim points carry no in-use mark, so one can be handed out again while a stick still heads for
  // it.
  CurveTarget* aim = curveList[_curveCounter];
  _curveCounter = (_curveCounter + 1) % curveList.size();
  return aim;
}

void SuperWorkerManager::Describe(nlohmann::json& out) const {
  int flying = 0;
  for (const MatchScript* stick : bulletList) flying += stick->Object().IsOn() ? 1 : 0;
  out["poolSize"] = bulletList.size();
  out["inFlight"] = flying;
  out["initialized"] = _initialized;
}

}  // namespace kindling
