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
#include "scenes/levels/level_library.hpp"
#include "scenes/worker_template.hpp"

namespace kindling {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kHourFrames = 60 * 60 * 60;
constexpr int kCrew = 10;
constexpr int kShippedLevels = 33;
constexpr int kWarmUpFrames = 2 * 60 * 60;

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

  explicit CrewScene(const LevelTemplate& level) {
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
      spawnPoint.transform.SetLocalPosition({-4, 0, -2});
      roster->spawnPoint = spawner.spawnPoint = &spawnPoint;
    });
    app.scenes.LoadNow("GamePlay");
    SceneObject& root = Copy(LevelInstanceTemplate(level), *app.scenes.Active());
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

// A whole game hour of ten workers laying sticks on one figure too big to finish, after two
// warm-up minutes in which the crew comes in and every pool has been used. Most of a frame here
// is the scene walking its thousands of switched-off slot pieces.
void BM_CrewGameHourOnOneBigFigure(benchmark::State& state) {
  double wallSeconds = 0;
  std::uint64_t allocations = 0;
  int sticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CrewScene scene(BigLevel());
    scene.Run(kWarmUpFrames);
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
BENCHMARK(BM_CrewGameHourOnOneBigFigure)->Iterations(1)->Unit(benchmark::kSecond);

// A whole game hour over the shipped levels in turn, as a player would go through them: each
// figure is built, laid by ten workers and, once complete, replaced by the next level's (the
// game reloads the scene there). Allocations are counted in the frames of a level after its
// first two seconds, when its pools exist.
void BM_CrewGameHourOverShippedLevels(benchmark::State& state) {
  LevelLibrary library(std::string(KINDLING_ASSETS_DIR) + "/levels");
  for (int number = 1; number <= kShippedLevels; ++number) library.Get(number);  // read before timing
  double steadyFrames = 0;
  std::uint64_t steadyAllocations = 0;
  int sticks = 0;
  int levels = 0;
  for (auto _ : state) {
    int frames = 0;
    int number = 1;
    while (frames < kHourFrames) {
      const LevelTemplate* level = library.Get(number);
      number = number % kShippedLevels + 1;
      if (!level) continue;
      CrewScene scene(*level);
      for (int inLevel = 0; frames < kHourFrames && !scene.figure->isCompleted; ++inLevel, ++frames) {
        const std::uint64_t before = bench::Allocations();
        scene.app.Frame(kFrame);
        if (inLevel >= 120) {
          steadyAllocations += bench::Allocations() - before;
          steadyFrames += 1;
        }
      }
      sticks += scene.figure->readyMatchIndex;
      levels += scene.figure->isCompleted ? 1 : 0;
    }
  }
  const double hours = static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = benchmark::Counter(3600.0 * hours, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / steadyFrames;
  state.counters["sticks_per_hour"] = static_cast<double>(sticks) / hours;
  state.counters["levels_per_hour"] = static_cast<double>(levels) / hours;
}
BENCHMARK(BM_CrewGameHourOverShippedLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kindling
