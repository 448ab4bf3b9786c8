#include <benchmark/benchmark.h>
#include <stdlib.h>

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

constexpr int kSmallestPicture = 33;  // 43 pieces
constexpr int kLargestPicture = 1;    // 258 pieces
constexpr std::uint64_t kLevelFrames = 600;

// Asks for the next level and plays until the new one has finished its second frame, where its
// pieces set themselves up. False when it never comes.
bool LoadNextLevel(App& app, PlayRun& run) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return false;
  gm->NextLevel();
  bool switched = false;
  std::uint64_t last = app.scenes.ActiveSceneFrames();
  for (int frames = 0; frames < 20000; ++frames) {
    run.Frame();
    const std::uint64_t now = app.scenes.ActiveSceneFrames();
    switched = switched || now < last;
    last = now;
    if (switched && now >= 2) return true;
  }
  return false;
}

// One picture loaded over and over (argument 0: the template number), after two loads that
// read it and fill the pools, on the store in memory or the desktop's SQLite file (argument 1).
// Reports heap allocations per level load and per frame of the 10 s that follow each load.
void BM_LevelLoad(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "kindling-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  std::uint64_t loads = 0, loadAllocations = 0, frames = 0, frameAllocations = 0;
  {
    App app;
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    std::unique_ptr<SettingsStore> store;
    if (state.range(1) == 1) {
      store = std::make_unique<SqliteStore>(folder + "/settings.db");
    } else {
      store = std::make_unique<MemorySettingsStore>();
    }
    store->SetInt("IsFirstTimeStart", 1);
    store->SetInt("TotalEmployeeUnlocked", 10);
    app.SetStore(std::move(store));
    bench::StartShippedGame(app);
    PlayRun run(app, nullptr);
    if (!bench::PlayTo(state, app, 20.0, [&] { run.Frame(); })) return;
    Preferences::Instance().levels_order_string = std::to_string(state.range(0));
    for (int warm = 0; warm < 2; ++warm) {
      if (!LoadNextLevel(app, run)) {
        state.SkipWithError("the level never came");
        return;
      }
    }
    for (auto _ : state) {
      const std::uint64_t before = bench::Allocations();
      if (!LoadNextLevel(app, run)) {
        state.SkipWithError("the level never came");
        break;
      }
      loadAllocations += bench::Allocations() - before;
      ++loads;
      state.PauseTiming();
      for (std::uint64_t i = 0; i < kLevelFrames; ++i) {
        const std::uint64_t frameBefore = bench::Allocations();
        run.Frame();
        frameAllocations += bench::Allocations() - frameBefore;
        ++frames;
      }
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(folder);
  state.counters["allocs_per_load"] = loads ? static_cast<double>(loadAllocations) / static_cast<double>(loads) : 0.0;
  state.counters["allocs_per_level_frame"] =
      frames ? static_cast<double>(frameAllocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_LevelLoad)
    ->ArgsProduct({{kSmallestPicture, kLargestPicture}, {0, 1}})
    ->Iterations(bench::Repeats(5))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kindling
