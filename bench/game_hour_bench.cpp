#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "allocation_counter.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/play_run.hpp"

namespace kindling {
namespace {

// A whole game hour of the real game with ten workers, from the first scene: game seconds
// played per wall second, and heap allocations per frame once the level is under way (the
// first game minute, with the level being built and the crew walking in, is left out).
void BM_GameHourWithTenWorkers(benchmark::State& state) {
  constexpr double kWarmUpSeconds = 60.0;
  constexpr double kHourSeconds = 3600.0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  std::uint64_t frames = 0;
  std::uint64_t allocations = 0;
  std::uint64_t sticks = 0;
  for (auto _ : state) {
    App app;
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    auto store = std::make_unique<MemorySettingsStore>();
    store->SetInt("IsFirstTimeStart", 1);
    store->SetInt("TotalEmployeeUnlocked", 10);
    app.SetStore(std::move(store));
    RegisterGameScenes(app.scenes);
    app.scenes.LoadNow(kStartSceneName);
    PlayRun run(app, nullptr);
    while (app.clock.Time() < kWarmUpSeconds) run.Frame();

    const std::uint64_t framesBefore = run.Frames();
    const std::uint64_t sticksBefore = run.SticksLaid();
    const double timeBefore = app.clock.Time();
    const std::uint64_t allocationsBefore = bench::Allocations();
    const auto wallStart = std::chrono::steady_clock::now();
    while (app.clock.Time() < kWarmUpSeconds + kHourSeconds) run.Frame();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    allocations += bench::Allocations() - allocationsBefore;
    frames += run.Frames() - framesBefore;
    sticks += run.SticksLaid() - sticksBefore;
    gameSeconds += app.clock.Time() - timeBefore;
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["sticks_per_hour"] = static_cast<double>(sticks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameHourWithTenWorkers)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kindling
