#pragma once
#include "platform/scene/component.hpp"

namespace kindling {

class EmployeeScript;
class SceneObject;

// The spawner: brings workers into play at a steady pace, hands each its paths and its place in
// the gathering circle, and puts it into the line.
class EmployeeGroupScript : public Component {
 public:
  static constexpr int kCircleShares = 10;
  static constexpr int kMaskLayer = 8;

  // Counts its capacity into the roster, then spawns the saved crew.
  void Initialize();
  // Starts the timed spawn of `spawnEmployeeCount` workers; `index` is not used.
  void SpawnEmployee(int spawnEmployeeCount, int index);
  // Brings the next pool worker into play; nothing once the pool is used up.
  void GetEmployee();

  SceneObject* spawnPoint = nullptr;
  int maxEmployees = 10;
  int index = 0;  // workers given a share of the gathering circle so far

 private:
  Sequence SpawnSequence(int count);

  float _waitForSeconds = 0.2f;
};

}  // namespace kindling
