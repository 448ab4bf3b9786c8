/*
 * Passes joining workers on to the shared line and sends released ones to work until the figure is
 * complete.
 */
#include "production/field_unit_script.hpp"

#include "platform/scene/scene_object.hpp"
#include "production/employee_script.hpp"
#include "production/field_crops_script.hpp"
#include "production/unit_manager.hpp"

namespace kindling {

void FieldUnitScript::OnCreated() { _fieldCropsScript = Object().GetComponent<FieldCropsScript>(); }

void FieldUnitScript::AddToQueue(EmployeeScript& emp, bool isSpawned) {
  if (UnitManager::Instance) UnitManager::Instance->AddToQueue(emp, isSpawned);
}

void FieldUnitScript::RemoveFromQueue(EmployeeScript& employeeScript) {
  // Without a figure on this object the test does not hold, and the worker is sent.
  if (_fieldCropsScript && _fieldCropsScript->isCompleted) return;
  employeeScript.ReadyToMoveTowardTarget();
}

}  // namespace kindling
