#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "allocation_counter.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "scenes/play_run.hpp"
#include "shipped_game.hpp"
#include "smoke_run.hpp"

namespace kindling {
namespace {

// A whole game hour (a game minute in a smoke run) of the real game with ten workers, from the
// first scene; 10 s after each figure is complete the player goes on to the next level. Reports game seconds played per
// wall second, heap allocations per frame within a level (frames that load no scene), per level
// load and over every frame. The first game minute is left out.
void BM_GameHourWithTenWorkers(benchmark::State& state) {
  constexpr double kWarmUpSeconds = 60.0;
  const double hourSeconds = bench::Span(3600.0, 60.0);
  constexpr std::uint64_t kFramesBeforeNextLevel = 600;
  double gameSeconds = 0;
  double wallSeconds = 0;
  std::uint64_t frames = 0;
  std::uint64_t levelFrames = 0;
  std::uint64_t allocations = 0;
  std::uint64_t levelAllocations = 0;
  std::uint64_t loads = 0;
  std::uint64_t sticks = 0;
  int levels = 0;
  for (auto _ : state) {
    App app;
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    auto store = std::make_unique<MemorySettingsStore>();
    store->SetInt("IsFirstTimeStart", 1);
    store->SetInt("TotalEmployeeUnlocked", 10);
    app.SetStore(std::move(store));
    bench::StartShippedGame(app);
    PlayRun run(app, nullptr);
    std::uint64_t completedAt = 0;
    run.beforeFrame = [&] {
      GameManager* gm = GameManager::Instance;
      if (!gm || !gm->IsLevelIsCompleted()) {
        completedAt = 0;
        return;
      }
      if (completedAt == 0) completedAt = run.Frames();
      if (run.Frames() - completedAt == kFramesBeforeNextLevel) gm->NextLevel();
    };
    if (!bench::PlayTo(state, app, kWarmUpSeconds, [&] { run.Frame(); })) break;

    const std::uint64_t framesBefore = run.Frames();
    const std::uint64_t sticksBefore = run.SticksLaid();
    const int levelsBefore = run.LevelsCompleted();
    const double timeBefore = app.clock.Time();
    const std::uint64_t allocationsBefore = bench::Allocations();
    const auto wallStart = std::chrono::steady_clock::now();
    const bool played = bench::PlayTo(state, app, kWarmUpSeconds + hourSeconds, [&] {
      const std::uint64_t sceneFrames = app.scenes.ActiveSceneFrames();
      const std::uint64_t before = bench::Allocations();
      run.Frame();
      if (app.scenes.ActiveSceneFrames() == sceneFrames + 1) {
        ++levelFrames;
        levelAllocations += bench::Allocations() - before;
      } else {
        loads += app.scenes.ActiveSceneFrames() <= 1 ? 1 : 0;  // the next level came in
      }
    });
    if (!played) break;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    allocations += bench::Allocations() - allocationsBefore;
    frames += run.Frames() - framesBefore;
    sticks += run.SticksLaid() - sticksBefore;
    levels += run.LevelsCompleted() - levelsBefore;
    gameSeconds += app.clock.Time() - timeBefore;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["allocs_per_level_frame"] =
      levelFrames ? static_cast<double>(levelAllocations) / static_cast<double>(levelFrames) : 0.0;
  // Every allocation of the hour put on the loads: an upper bound (the next level is built in
  // the background over frames of the old one).
  state.counters["allocs_per_level_load"] =
      loads ? static_cast<double>(allocations) / static_cast<double>(loads) : 0.0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  const double hours = iterations * hourSeconds / 3600.0;
  state.counters["sticks_per_hour"] = static_cast<double>(sticks) / hours;
  state.counters["levels_per_hour"] = levels / hours;
}
BENCHMARK(BM_GameHourWithTenWorkers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kindling
