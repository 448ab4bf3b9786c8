#include <benchmark/benchmark.h>

#include <string>

#include "allocation_counter.hpp"
#include "bonus/burning_manager.hpp"
#include "bonus/spawn_buring_charater.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "shipped_game.hpp"
#include "smoke_run.hpp"

namespace kindling {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Ten seconds of the fire: the 258 sticks catch fire over 13 s.
constexpr int kBurningFrames = 600;

// The shipped game on its largest picture (level 1, 258 pieces) with ten workers: the last
// stick laid, the gems claimed, the fire button pressed; measured from the first stick lit.
void BM_FrameWhileTheLargestPictureBurns(benchmark::State& state) {
  App app;
  Preferences::Instance() = Preferences{};
  Preferences::Instance().levels_order_string = "1";
  LoadScene::AbLoaded = false;
  app.Store().SetInt("IsFirstTimeStart", 1);
  app.Store().SetInt("TotalEmployeeUnlocked", 10);
  app.Store().SetInt("CurrentStickIndex", 257);
  bench::StartShippedGame(app);
  Automation automation(app, nullptr);
  for (const char* line : {"wait-scene GamePlay", "until GamePlayGui.congratsPanel == 1 120", "advance 2.1",
                           "press congratsCrossButton", "advance 1.1", "press fireButton",
                           "until BurningManager.index > 0 60"}) {
    const std::string answer = automation.Execute(line);
    if (answer.find("\"error\"") != std::string::npos) {
      state.SkipWithError(answer.c_str());
      return;
    }
  }
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) app.Frame(kFrame);
  const std::uint64_t allocations = bench::Allocations() - before;
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  const BurningManager* burning = SpawnBuringCharater::instance ? SpawnBuringCharater::instance->burnManager : nullptr;
  state.counters["sticks_lit"] = burning ? burning->index : 0;
  LoadScene::AbLoaded = false;
}
BENCHMARK(BM_FrameWhileTheLargestPictureBurns)->Iterations(bench::Repeats(kBurningFrames))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
