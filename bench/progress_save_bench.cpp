#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "allocation_counter.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "core/progress_save.hpp"
#include "platform/app/app.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "scenes/play_run.hpp"
#include "shipped_game.hpp"

namespace kindling {
namespace {

// One progress save as the timer makes it, in a level of the real game: every holder writes
// its keys and the store flushes once. Each save has new money and a new place in the picture,
// as in play. Argument 0: the store in memory; 1: the SQLite file the desktop game uses.
void BM_ProgressSaveOnTheTimer(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "kindling-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  {
    App app;
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    std::unique_ptr<SettingsStore> store;
    if (state.range(0) == 1) {
      store = std::make_unique<SqliteStore>(folder + "/settings.db");
    } else {
      store = std::make_unique<MemorySettingsStore>();
    }
    store->SetInt("IsFirstTimeStart", 1);
    store->SetInt("TotalEmployeeUnlocked", 10);
    app.SetStore(std::move(store));
    bench::StartShippedGame(app);
    PlayRun run(app, nullptr);
    const bool played = bench::PlayTo(state, app, 30.0, [&] { run.Frame(); });
    GameManager* gm = GameManager::Instance;
    if (!played) {
    } else if (!gm) {
      state.SkipWithError("no level");
    } else {
      std::uint64_t allocations = 0;
      for (auto _ : state) {
        state.PauseTiming();
        gm->totalMoney = gm->totalMoney + Money(500.0);
        run.Frame();
        const std::uint64_t before = bench::Allocations();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ProgressSave::SaveProgress());
        allocations += bench::Allocations() - before;
      }
      state.counters["allocs_per_save"] =
          static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProgressSaveOnTheTimer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
