#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "allocation_counter.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "production/employee_group_script.hpp"
#include "production/employee_manager.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/field_path_script.hpp"
#include "production/fields_script.hpp"
#include "production/reload_box_base.hpp"
#include "production/unit_manager.hpp"
#include "scenes/level_instance_builder.hpp"
#include "scenes/worker_template.hpp"

namespace kindling {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kHourFrames = 60 * 60 * 60;
constexpr int kCrew = 10;

// A stick level too big to finish in an hour: a 40 x 40 grid of slots north of the box.
LevelTemplate BigLevel() {
  LevelTemplate level;
  level.number = 1;
  for (int row = 0; row < 40; ++row) {
    for (int column = 0; column < 40; ++column) {
      LevelSlot slot;
      slot.position = {0.25f * static_cast<float>(column) - 5, 0, 4 + 0.25f * static_cast<float>(row)};
      level.slots.push_back(slot);
    }
  }
  level.box.position = {3, 0, -1};
  for (int i = 0; i < 12; ++i) level.paths.pathTowardsMatchStick.push_back({2, 0, -1 - 0.75f * static_cast<float>(i)});
  level.paths.exitBasePoint = {{-1, 0, 0}};
  level.paths.endTarget = {2, 0, 16};
  for (int i = 0; i < 12; ++i) level.finalDestinationPoints.push_back({static_cast<float>(i) - 4, 0, 18});
  level.centerPoint = {0, 0, 9};
  return level;
}

// The crew at work on one level, as level activation leaves it: ten workers, the line with its
// pick-up trigger, the box, the pop-ups.
struct CrewScene {
  App app;
  GameManager* gm = nullptr;
  FieldCropsScript* figure = nullptr;

  CrewScene() {
    app.Store().SetInt("TotalEmployeeUnlocked", kCrew);
    EmployeeManager* roster = nullptr;
    app.scenes.Register("GamePlay", [&](Scene& s) {
      s.CreateObject("DataManager").AddComponent<DataManager>();
      gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
      s.CreateObject("UnitManager").AddComponent<UnitManager>();
      s.CreateObject("FieldManager").AddComponent<FieldManager>();
      s.CreateObject("FootStepParent");
      SceneObject& rosterObject = s.CreateObject("EmployeeManager");
      roster = &rosterObject.AddComponent<EmployeeManager>();
      auto& spawner = rosterObject.AddComponent<EmployeeGroupScript>();
      roster->employeeGroupScript = &spawner;
      roster->employee.employees = MakeWorkerTemplate();
      roster->textPopUp = MakeEarningTextTemplate();
      roster->cashShowerParticle = MakeCashShowerTemplate();
      roster->textParent = &s.CreateObject("TextParent");
      SceneObject& spawnPoint = s.CreateObject("SpawnPoint");
      spawnPoint.transform.localPosition = {-4, 0, -2};
      roster->spawnPoint = spawner.spawnPoint = &spawnPoint;
    });
    app.scenes.LoadNow("GamePlay");
    SceneObject& root = Copy(LevelInstanceTemplate(BigLevel()), *app.scenes.Active());
    FieldsScript* field = root.GetComponent<FieldsScript>();
    figure = field->fieldCropsScript;
    AddPickUpTrigger(*field->fieldPathScript->pathTowardsMatchStick.front());
    FieldManager::Instance->fieldsScript = field;
    field->reloadBoxBase->ShowStick();
    roster->SpawnEmployees();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) app.Frame(kFrame);
  }
};

// A whole game hour of ten workers laying sticks, after a warm-up minute in which the crew comes
// in and every pool has been used once.
void BM_CrewGameHour(benchmark::State& state) {
  double wallSeconds = 0;
  std::uint64_t allocations = 0;
  int sticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CrewScene scene;
    scene.Run(60 * 60 * 2);
    const int sticksBefore = scene.figure->readyMatchIndex;
    const std::uint64_t allocationsBefore = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    scene.Run(kHourFrames);
    state.PauseTiming();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += bench::Allocations() - allocationsBefore;
    sticks += scene.figure->readyMatchIndex - sticksBefore;
    if (scene.figure->isCompleted) state.SkipWithError("the figure was finished within the hour");
    state.ResumeTiming();
  }
  const double hours = static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = 3600.0 * hours / wallSeconds;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (hours * kHourFrames);
  state.counters["sticks_per_hour"] = static_cast<double>(sticks) / hours;
}
BENCHMARK(BM_CrewGameHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kindling
