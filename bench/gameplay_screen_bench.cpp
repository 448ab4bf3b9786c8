#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "core/game_manager.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "scenes/gameplay_screen_builder.hpp"
#include "ui/gameplay_gui.hpp"

namespace kindling {
namespace {

// One paid stick with the whole gameplay screen listening, and the frame after it: the money
// label, the three buttons' states and, with the argument 1 (new_ui_effects), the tags' 0.2 s
// tweens restarted for every affordable upgrade (a killed tween's record is reused once the
// frame has stepped the tweens, so a stick without a frame would measure the pool growing).
void BM_ScreenPerPaidStick(benchmark::State& state) {
  App app;
  Preferences::Instance() = Preferences{};
  Preferences::Instance().new_ui_effects = static_cast<int>(state.range(0));
  GameManager* gm = nullptr;
  app.scenes.Register("GamePlay", [&gm](Scene& s) {
    gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
    BuildGamePlayScreen(s);
  });
  app.scenes.LoadNow("GamePlay");
  for (int i = 0; i < 3; ++i) app.Frame(1.0 / 60.0);
  gm->totalMoney = Money(1.0, MoneyPrefix::M);  // every upgrade affordable
  gm->UpdateMoney();
  app.Frame(1.0 / 60.0);

  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    gm->UpdateMoney();
    app.Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(gm->totalMoney);
  }
  const std::uint64_t allocations = bench::Allocations() - before;
  state.counters["allocs_per_stick"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  Preferences::Instance() = Preferences{};
}
BENCHMARK(BM_ScreenPerPaidStick)->Arg(0)->Arg(1);

// Frames of the screen in play: the level bar filling and a paid stick every 10 frames.
void BM_ScreenFrame(benchmark::State& state) {
  App app;
  Preferences::Instance() = Preferences{};
  GameManager* gm = nullptr;
  app.scenes.Register("GamePlay", [&gm](Scene& s) {
    gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
    BuildGamePlayScreen(s);
  });
  app.scenes.LoadNow("GamePlay");
  for (int i = 0; i < 3; ++i) app.Frame(1.0 / 60.0);
  gm->totalMoney = Money(1.0, MoneyPrefix::K);

  std::int64_t frame = 0;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    if (frame++ % 10 == 0) gm->UpdateMoney();
    app.Frame(1.0 / 60.0);
  }
  const std::uint64_t allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScreenFrame);

}  // namespace
}  // namespace kindling
