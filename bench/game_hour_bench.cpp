#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "allocation_counter.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "scenes/play_run.hpp"
#include "shipped_game.hpp"
#include "smoke_run.hpp"

namespace kindling {
namespace {

// A whole game hour (a game minute in a smoke run) of the real game with ten workers, from the
// first scene; 10 s after each figure is complete the player goes on to the next level. Reports game seconds played per
// wall second, heap allocations per frame within a level, per level load (from the frame that
// asks for the next level to the new level's second frame, where its pieces set themselves up:
// the mean, the fewest and the most of the hour) and over every frame. The first game minute is
// left out. Argument 0: the store in memory; 1: the SQLite file the desktop game uses.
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
  std::uint64_t loadAllocations = 0;
  std::uint64_t fewestLoad = 0;
  std::uint64_t mostLoad = 0;
  std::uint64_t sticks = 0;
  int levels = 0;
  std::string folder = (std::filesystem::temp_directory_path() / "kindling-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  for (auto _ : state) {
    App app;
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    std::unique_ptr<SettingsStore> store;
    if (state.range(0) == 1) {
      std::filesystem::remove(folder + "/settings.db");
      store = std::make_unique<SqliteStore>(folder + "/settings.db");
    } else {
      store = std::make_unique<MemorySettingsStore>();
    }
    store->SetInt("IsFirstTimeStart", 1);
    store->SetInt("TotalEmployeeUnlocked", 10);
    app.SetStore(std::move(store));
    bench::StartShippedGame(app);
    PlayRun run(app, nullptr);
    std::uint64_t completedAt = 0;
    bool loading = false;
    std::uint64_t thisLoad = 0;
    run.beforeFrame = [&] {
      GameManager* gm = GameManager::Instance;
      if (!gm || !gm->IsLevelIsCompleted()) {
        completedAt = 0;
        return;
      }
      if (completedAt == 0) completedAt = run.Frames();
      if (run.Frames() - completedAt == kFramesBeforeNextLevel) {
        loading = true;
        gm->NextLevel();
      }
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
      const bool wasLoading = loading;
      run.Frame();
      const std::uint64_t made = bench::Allocations() - before;
      if (loading) {
        thisLoad += made;
        if (wasLoading && app.scenes.ActiveSceneFrames() == 2 && sceneFrames == 1) {
          loading = false;
          ++loads;
          loadAllocations += thisLoad;
          fewestLoad = loads == 1 ? thisLoad : std::min(fewestLoad, thisLoad);
          mostLoad = std::max(mostLoad, thisLoad);
          thisLoad = 0;
        }
      } else if (app.scenes.ActiveSceneFrames() == sceneFrames + 1) {
        ++levelFrames;
        levelAllocations += made;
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
  std::filesystem::remove_all(folder);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["allocs_per_level_frame"] =
      levelFrames ? static_cast<double>(levelAllocations) / static_cast<double>(levelFrames) : 0.0;
  state.counters["allocs_per_level_load"] =
      loads ? static_cast<double>(loadAllocations) / static_cast<double>(loads) : 0.0;
  state.counters["allocs_fewest_load"] = static_cast<double>(fewestLoad);
  state.counters["allocs_most_load"] = static_cast<double>(mostLoad);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  const double hours = iterations * hourSeconds / 3600.0;
  state.counters["sticks_per_hour"] = static_cast<double>(sticks) / hours;
  state.counters["levels_per_hour"] = levels / hours;
}
BENCHMARK(BM_GameHourWithTenWorkers)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kindling
