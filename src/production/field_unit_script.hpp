#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class EmployeeScript;
class FieldCropsScript;

// The field's front of the line: forwards workers to the line and decides whether a worker let
// go goes to work (not once the figure is complete).
class FieldUnitScript : public Component {
 public:
  void OnCreated() override;

  void AddToQueue(EmployeeScript& emp, bool isSpawned);
  void RemoveFromQueue(EmployeeScript& employeeScript);

 private:
  FieldCropsScript* _fieldCropsScript = nullptr;  // the figure on the same field object
};

}  // namespace kindling
