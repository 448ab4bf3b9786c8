#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/shared_instance.hpp"

namespace kindling {

class EmployeeScript;

// The line of workers at the box and its release timer. The head is let go when the countdown
// runs out; the countdown only runs once a worker has walked up to the pick-up place, and it
// runs faster while the line is long (waitingFactor), so a big crew does not pile up.
class UnitManager : public Component, public SharedInstance<UnitManager> {
 public:
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

  // Appends the worker; a freshly spawned one starts walking from targetIndexForEmployee.
  void AddToQueue(EmployeeScript& emp, bool isSpawned);
  // A worker's body entered the pick-up trigger: the countdown may run.
  void StartWorking() { _isStart = true; }
  // Lets the head go (to work, unless the figure is complete) and moves everyone up.
  void RemoveFromQueue();
  // Every worker's place becomes its index in the line.
  void UpdatePosition();

  float Time() const { return _time; }
  bool IsStart() const { return _isStart; }
  float DefaultWaitingFactor() const { return _defaultWaitingFactor; }
  void SetDefaultWaitingFactor(float value) { _defaultWaitingFactor = value; }

  const char* DescribedName() const override { return "UnitManager"; }
  void Describe(nlohmann::json& out) const override;

  std::vector<EmployeeScript*> listOfEmployees;  // head first
  float waitingFactor = 1.0f;
  float timeToComplete = 3.0f;
  int targetIndexForEmployee = 10;

 private:
  float _time = 0.1f;
  bool _isStart = false;
  float _defaultWaitingFactor = 0.0f;  // a scene value; the rate tops out 150 above it
};

}  // namespace kindling
