#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "core/economy_boosters.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/scene/scene_object.hpp"
#include "production/employee_group_script.hpp"
#include "production/employee_manager.hpp"
#include "production/employee_script.hpp"
#include "production/unit_manager.hpp"
#include "scenes/worker_template.hpp"

namespace kindling::testing {

constexpr double kFrame = 1.0 / 60.0;

// A gameplay scene with the game manager, the line and the roster (real worker and pop-up
// templates), but no level: the roster's pool is made when a test asks for it.
class CrewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    app.scenes.Register("GamePlay", [this](Scene& s) { Build(s); });
  }
  void TearDown() override { EconomyBoosters::Current = nullptr; }

  virtual void Build(Scene& s) {
    gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
    queue = &s.CreateObject("UnitManager").AddComponent<UnitManager>();
    s.CreateObject("FootStepParent");
    SceneObject& rosterObject = s.CreateObject("EmployeeManager");
    roster = &rosterObject.AddComponent<EmployeeManager>();
    roster->maxEmployeesSpawn = poolSize;
    spawner = &rosterObject.AddComponent<EmployeeGroupScript>();
    roster->employeeGroupScript = spawner;
    roster->employee.employees = MakeWorkerTemplate();
    roster->textPopUp = MakeEarningTextTemplate();
    roster->cashShowerParticle = MakeCashShowerTemplate();
    roster->textParent = &s.CreateObject("TextParent");
    SceneObject& spawnPoint = s.CreateObject("SpawnPoint");
    spawnPoint.transform.SetLocalPosition({-4, 0, -2});
    roster->spawnPoint = &spawnPoint;
    spawner->spawnPoint = &spawnPoint;
  }
  void Load() { app.scenes.LoadNow("GamePlay"); }
  Scene& Main() { return *app.scenes.Active(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Frame(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  int poolSize = 10;  // the roster's scene value, read when the scene is built
  App app;
  GameManager* gm = nullptr;
  UnitManager* queue = nullptr;
  EmployeeManager* roster = nullptr;
  EmployeeGroupScript* spawner = nullptr;
};

}  // namespace kindling::testing
