/*
 * Holds the line of workers and lets its head go when a countdown runs out. The countdown moves
 * only while the line has workers and StartWorking has set the start flag. A timed release clears
 * that flag, reloads the timer and adjusts waitingFactor, so the next release needs another
 * StartWorking. A worker's place is its index in the line, sent again to everyone after a release.
 */
#include "production/unit_manager.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "production/employee_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_unit_script.hpp"
#include "production/fields_script.hpp"

namespace kindling {
namespace {
// Above this many workers left in line the release rate climbs, at or below it it eases off.
constexpr std::size_t kLongLine = 5;
constexpr float kRateStep = 0.5f;
constexpr float kRateHeadroom = 150.0f;
}  // namespace

void UnitManager::OnCreated() {
  if (!ClaimInstance(*this)) return;
  // A level's whole crew fits without the line ever growing during play.
  listOfEmployees.reserve(64);
}

void UnitManager::OnDestroyed() { ReleaseInstance(*this); }

void UnitManager::OnFrame() {
  if (listOfEmployees.empty() || !_isStart) return;
  // The frame that takes _time below zero still returns here, so the head goes on the next frame.
  if (_time >= 0.0f) {
    float boost = 1.0f;
    float tap = 1.0f;
    if (GameManager* gm = GameManager::Instance) {
      boost = gm->boostFactor;
      tap = gm->tapSpeedBooster;
    }
    // The factors multiply: with waitingFactor 2, boost 1.5 and tap 1, a 3 s wait is over in 1 s.
    _time -= App::Current().clock.DeltaTime() * waitingFactor * boost * tap;
    return;
  }
  RemoveFromQueue();
  _isStart = false;
  _time = timeToComplete;
  // Judged on the line after the release: 7 workers become 6, which is above 5, so the rate rises
  // by 0.5; 6 become 5 and it falls by 0.5.
  waitingFactor += listOfEmployees.size() > kLongLine ? kRateStep : -kRateStep;
  // The inner max keeps the upper bound at 1 or more even for a very low default, since std::clamp
  // is undefined when its bounds cross.
  waitingFactor = std::clamp(waitingFactor, 1.0f, std::max(1.0f, _defaultWaitingFactor + kRateHeadroom));
}

void UnitManager::AddToQueue(EmployeeScript& emp, bool isSpawned) {
  listOfEmployees.push_back(&emp);
  const int place = static_cast<int>(listOfEmployees.size()) - 1;
  if (isSpawned) {
    emp.UpdatePositionInQueue(place, targetIndexForEmployee, true);
  } else {
    emp.UpdatePositionInQueue(place);
  }
}

void UnitManager::RemoveFromQueue() {
  if (listOfEmployees.empty()) return;
  EmployeeScript* head = listOfEmployees.front();
  FieldsScript* field = FieldManager::Instance ? FieldManager::Instance->fieldsScript : nullptr;
  if (field && field->fieldUnitScript) field->fieldUnitScript->RemoveFromQueue(*head);
  // Letting go may not touch the line, but look the head up again rather than trust it.
  auto it = std::find(listOfEmployees.begin(), listOfEmployees.end(), head);
  if (it != listOfEmployees.end()) listOfEmployees.erase(it);
  UpdatePosition();
}

void UnitManager::UpdatePosition() {
  for (std::size_t i = 0; i < listOfEmployees.size(); ++i) {
    listOfEmployees[i]->UpdatePositionInQueue(static_cast<int>(i));
  }
}

void UnitManager::Describe(nlohmann::json& out) const {
  out["waitingFactor"] = waitingFactor;
  out["_time"] = _time;
  out["_isStart"] = _isStart;
  out["timeToComplete"] = timeToComplete;
  out["targetIndexForEmployee"] = targetIndexForEmployee;
  nlohmann::json line = nlohmann::json::array();
  for (const EmployeeScript* emp : listOfEmployees) line.push_back(emp->Object().name);
  out["listOfEmployees"] = line;
}

}  // namespace kindling
