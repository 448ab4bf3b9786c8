#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "allocation_counter.hpp"
#include "bonus/booster_manager.hpp"
#include "core/load_scene.hpp"
#include "core/progress_save.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/time/round_trip_text.hpp"
#include "shipped_game.hpp"
#include "smoke_run.hpp"

namespace kindling {
namespace {

// As many running shop boosters as the booster manager has countdowns, stored as a quit leaves
// them, each with an hour left; or none.
void StoreRunningBoosters(App& app, int count) {
  SettingsStore& store = app.Store();
  std::string speeds;
  std::string counts;
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string(BoosterManager::kTimerName) + std::to_string(i + 2);
    store.SetString("TimedRewardsTime" + name, FormatRoundTrip(app.Wall().Now()));
    store.SetFloat("MaxBoosterTimePref" + name, 3600.0f);
    speeds += (i ? "," : "") + std::to_string(i + 2);
    counts += i ? ",1" : "1";
  }
  store.SetInt(BoosterManager::kTotalActivatedBooster, count);
  store.SetString(BoosterManager::kActivatedBoosterSpeed, speeds);
  store.SetString(BoosterManager::kActivatedBoosterCount, counts);
}

// The gameplay scene's start with the store holding `range(0)` running boosters: from the load
// to the end of the first frame (where level activation restores them); then the heap
// allocations of the frames while they count down, and of the frames that save progress.
void BM_GamePlayStartWithRunningBoosters(benchmark::State& state) {
  const int boosters = static_cast<int>(state.range(0));
  App app;
  Preferences::Instance() = Preferences{};
  LoadScene::AbLoaded = false;
  // Somewhere to leave the level to, so its saves on the way out come before the store is set.
  app.scenes.Register("Away", [](Scene&) {});
  bench::StartShippedGame(app);
  Automation automation(app, nullptr);
  if (!automation.Execute("wait-scene GamePlay 30").empty()) {
    state.SkipWithError("no gameplay scene");
    return;
  }

  double startSeconds = 0;
  int running = 0;
  for (auto _ : state) {
    state.PauseTiming();
    app.scenes.LoadNow("Away");
    StoreRunningBoosters(app, boosters);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    app.scenes.LoadNow("GamePlay");
    app.Frame(1.0 / 60.0);
    startSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    running = BoosterManager::instance ? BoosterManager::instance->RunningFactors() : 0;
    state.ResumeTiming();
  }
  state.counters["start_ms"] = 1000.0 * startSeconds / static_cast<double>(state.iterations());
  state.counters["running_boosters"] = running;

  for (int i = 0; i < 60; ++i) app.Frame(1.0 / 60.0);  // the restore's delayed apply
  // Frames that run the timed progress save write every holder's keys; they are counted apart.
  constexpr int kFrames = 600;
  std::uint64_t countingDown = 0;
  std::uint64_t saving = 0;
  std::uint64_t saves = 0;
  for (int i = 0; i < kFrames; ++i) {
    const std::size_t savesBefore = ProgressSave::Saves();
    const std::uint64_t before = bench::Allocations();
    app.Frame(1.0 / 60.0);
    const std::uint64_t made = bench::Allocations() - before;
    if (ProgressSave::Saves() == savesBefore) {
      countingDown += made;
    } else {
      saving += made;
      ++saves;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(countingDown) / static_cast<double>(kFrames - saves);
  state.counters["allocs_per_save"] = saves ? static_cast<double>(saving) / static_cast<double>(saves) : 0.0;
  state.counters["total_factor"] = BoosterManager::instance ? BoosterManager::instance->currentBoosterSpeed : 0;
}
BENCHMARK(BM_GamePlayStartWithRunningBoosters)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(bench::Repeats(30));

}  // namespace
}  // namespace kindling
