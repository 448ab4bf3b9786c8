/*
 * Builds a level's workers up front and hands them out in creation order. SpawnEmployees fills the
 * worker and pop-up pools and then starts the spawner, whose calls to GetEmployee add workers to
 * the in-play list that OnLateFrame steps. employeeCount is the cursor into the worker pool and is
 * not turned back here, so a worker is handed out once; the pop-ups go round in a ring and are
 * reused.
 */
#include "production/employee_manager.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "core/data_manager.hpp"
#include "core/event_manager_script.hpp"
#include "platform/scene/object_template.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_group_script.hpp"
#include "production/employee_script.hpp"
#include "production/text_movement.hpp"

namespace kindling {
namespace {
constexpr float kTextLift = 1.0f;
constexpr float kCashLift = 0.7f;
constexpr int kDefaultUnlocked = 1;
}  // namespace

void EmployeeManager::OnCreated() {
  // The newest roster serves: a level's own roster replaces whatever came before it.
  Instance = this;
  EconomyRoster::Current = this;
}

void EmployeeManager::OnDestroyed() {
  // A newer roster may have taken over by now, and its pointers must survive this one's end.
  if (Instance == this) Instance = nullptr;
  if (EconomyRoster::Current == this) EconomyRoster::Current = nullptr;
}

void EmployeeManager::OnLateFrame() {
  // Index loop: a worker's step may bring nobody into play, but may run completion, which
  // only changes states, never these lists.
  const int count = activeEmployeeCount < static_cast<int>(spawnedEmployees.size())
                        ? activeEmployeeCount
                        : static_cast<int>(spawnedEmployees.size());
  // The count is fixed before the loop, so a worker added during it would get its first step on
  // the next frame.
  for (int i = 0; i < count; ++i) spawnedEmployees[static_cast<std::size_t>(i)]->CustomUpdate();
}

void EmployeeManager::SpawnEmployees() {
  Scene& scene = Object().GetScene();
  const Vec3 position = spawnPoint ? spawnPoint->transform.Position() : Object().transform.Position();
  if (employee.employees && maxEmployeesSpawn > 0) {
    employeeList.reserve(static_cast<std::size_t>(maxEmployeesSpawn));
    spawnedEmployees.reserve(static_cast<std::size_t>(maxEmployeesSpawn));
    for (int i = 0; i < maxEmployeesSpawn; ++i) {
      SceneObject& worker = Copy(employee.employees, scene, position, Quat::Identity());
      worker.name = "Employee " + std::to_string(i);
      worker.SetParent(&Object(), true);
      // A copy without an EmployeeScript stays out of the pool, which can therefore be shorter
      // than maxEmployeesSpawn. GetEmployee checks the list's own size for that reason.
      if (auto* script = worker.GetComponent<EmployeeScript>()) employeeList.push_back(script);
      worker.SwitchOff();
    }
  }
  SceneObject& popUpParent = textParent ? *textParent : Object();
  // Either template missing leaves both pools empty, and ShowTextEffect then does nothing.
  if (textPopUp && cashShowerParticle) {
    _listOfText.reserve(kPopUps);
    _cashShowerParticle.reserve(kPopUps);
    for (int i = 0; i < kPopUps; ++i) {
      SceneObject& text = Copy(textPopUp, popUpParent);
      text.SwitchOff();
      if (auto* movement = text.GetComponent<TextMovement>()) _listOfText.push_back(movement);
      SceneObject& cash = Copy(cashShowerParticle, popUpParent);
      cash.SwitchOff();
      _cashShowerParticle.push_back(&cash);
    }
  }
  // Comes last because the spawner draws on the pool made above.
  if (employeeGroupScript) employeeGroupScript->Initialize();
}

void EmployeeManager::AddMoreEmployee(int count) {
  maxEmployeesInScene += count;
  EventManagerScript::MoneyUpdateCalled();
}

void EmployeeManager::SpawnEmployeeForSpecificGroup() {
  const int unlocked = DataManager::Instance ? DataManager::Instance->TotalEmployeeUnlocked() : kDefaultUnlocked;
  if (employeeGroupScript) employeeGroupScript->SpawnEmployee(unlocked, 0);
}

void EmployeeManager::SpawnEmployee(int employeeToSpawn) {
  if (employeeGroupScript) employeeGroupScript->SpawnEmployee(employeeToSpawn, 0);
}

EmployeeScript* EmployeeManager::GetEmployee() {
  // With ten workers in the pool, the eleventh call returns null and changes no count.
  if (employeeCount >= static_cast<int>(employeeList.size())) return nullptr;
  EmployeeScript* worker = employeeList[static_cast<std::size_t>(employeeCount)];
  ++employeeCount;
  spawnedEmployees.push_back(worker);
  activeEmployeeCount = static_cast<int>(spawnedEmployees.size());
  return worker;
}

void EmployeeManager::PlayDanceAnimationForEveryCharacter() {
  for (EmployeeScript* worker : spawnedEmployees) {
    // Dance has no step in CustomUpdate, so setting it stops the worker where it stands while the
    // celebration plays.
    worker->employeeState = EmployeeScript::State::Dance;
    worker->PlayCelebration();
  }
}

void EmployeeManager::ShowTextEffect(const SceneObject& point) {
  if (_listOfText.empty() || _cashShowerParticle.empty()) return;
  const Vec3 at = point.transform.Position();
  // The ring is cut to the list's real size, since a text copy without a TextMovement is not
  // listed: with 20 entries, a count of 23 gives slot 3. With all 50 present, the 51st landing
  // reuses slot 0.
  const std::size_t slot = static_cast<std::size_t>(_count) % _listOfText.size();
  TextMovement* text = _listOfText[slot];
  text->GetTransform().SetPosition(at + Vec3{0, kTextLift, 0});
  text->ShowText();
  SceneObject* cash = _cashShowerParticle[static_cast<std::size_t>(_count) % _cashShowerParticle.size()];
  cash->transform.SetPosition(at + Vec3{0, kCashLift, 0});
  // A burst still showing from its last turn starts over at the new place.
  cash->SwitchOff();
  cash->SwitchOn();
  _count = (_count + 1) % kPopUps;
}

bool EmployeeManager::finalPositionReached() const {
  // Workers still in the pool do not count, and with nobody in play the answer is true.
  for (const EmployeeScript* worker : spawnedEmployees) {
    if (!worker->finalPositionReached) return false;
  }
  return true;
}

void EmployeeManager::Describe(nlohmann::json& out) const {
  out["maxEmployeesSpawn"] = maxEmployeesSpawn;
  out["employeeCount"] = employeeCount;
  out["activeEmployeeCount"] = activeEmployeeCount;
  out["maxEmployeesInScene"] = maxEmployeesInScene;
  out["_count"] = _count;
  out["employeeList"] = employeeList.size();
  nlohmann::json spawned = nlohmann::json::array();
  for (const EmployeeScript* worker : spawnedEmployees) spawned.push_back(worker->Object().name);
  out["spawnedEmployees"] = spawned;
}

}  // namespace kindling
