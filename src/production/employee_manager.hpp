#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/economy_roster.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/object_template.hpp"
#include "production/employee_list.hpp"

namespace kindling {

class EmployeeGroupScript;
class EmployeeScript;
class SceneObject;
class TextMovement;

// The crew of one level: a fixed pool of workers made at level activation and brought into
// play one by one, driven once per frame after everything else, plus the pooled earnings
// pop-ups. The last roster created is the shared one.
class EmployeeManager : public Component, public EconomyRoster {
 public:
  static inline EmployeeManager* Instance = nullptr;
  static constexpr int kPopUps = 50;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnLateFrame() override;

  // Makes the worker and pop-up pools and starts the spawner.
  void SpawnEmployees();
  void AddMoreEmployee(int count);
  // Brings the saved number of unlocked workers into play.
  void SpawnEmployeeForSpecificGroup();
  void SpawnEmployee(int employeeToSpawn) override;
  int MaxEmployeesSpawn() const override { return maxEmployeesSpawn; }
  // The next pool worker, now in play; null once the pool is used up.
  EmployeeScript* GetEmployee();
  void PlayDanceAnimationForEveryCharacter();
  // The earnings text and cash burst over a slot where a stick landed.
  void ShowTextEffect(const SceneObject& point);
  bool finalPositionReached() const;

  int Count() const { return _count; }
  const std::vector<TextMovement*>& ListOfText() const { return _listOfText; }
  const std::vector<SceneObject*>& CashShowerParticles() const { return _cashShowerParticle; }

  const char* DescribedName() const override { return "EmployeeManager"; }
  void Describe(nlohmann::json& out) const override;

  int maxEmployeesSpawn = 10;
  SceneObject* spawnPoint = nullptr;
  EmployeeList employee;
  EmployeeGroupScript* employeeGroupScript = nullptr;
  std::vector<EmployeeScript*> employeeList;      // the pool, in creation order
  std::vector<EmployeeScript*> spawnedEmployees;  // in play, in order
  int employeeCount = 0;
  int activeEmployeeCount = 0;
  int maxEmployeesInScene = 0;
  SceneObject* textParent = nullptr;
  ObjectTemplate textPopUp;           // its root carries a TextMovement
  ObjectTemplate cashShowerParticle;

 private:
  std::vector<TextMovement*> _listOfText;
  std::vector<SceneObject*> _cashShowerParticle;
  int _count = 0;
};

}  // namespace kindling
