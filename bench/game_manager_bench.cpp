#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "core/economy_boosters.hpp"
#include "core/event_manager_script.hpp"
#include "core/game_manager.hpp"
#include "core/ledger.hpp"
#include "platform/app/app.hpp"

namespace kindling {
namespace {

struct GoldenBoosters : EconomyBoosters {
  bool IsGoldenWaterBoosterActive() const override { return true; }
  void ShowMultiplierText(std::string_view) override {}
};

void Heard(void* count) { ++*static_cast<int*>(count); }

// One paid stick with the booster manager, a money display listening and the ledger recording
// it, as in play. The argument is the suffix step of the total, which sets how long the
// full-value loops run.
void BM_UpdateMoneyPerStick(benchmark::State& state) {
  App app;
  GameManager* gm = nullptr;
  Ledger* ledger = nullptr;
  app.scenes.Register("GamePlay", [&](Scene& s) {
    SceneObject& managers = s.CreateObject("GameManager");
    gm = &managers.AddComponent<GameManager>();
    ledger = &managers.AddComponent<Ledger>();
  });
  app.scenes.LoadNow("GamePlay");
  GoldenBoosters boosters;
  EconomyBoosters::Current = &boosters;
  int heard = 0;
  const MoneyUpdate listener(&Heard, &heard);
  EventManagerScript::OnMoneyUpdated.Subscribe(listener);

  const auto step = static_cast<MoneyPrefix>(state.range(0));
  gm->totalMoney = Money(1.0, step);
  gm->currentEarningAmount = Money(2.5, static_cast<MoneyPrefix>(state.range(0) > 0 ? state.range(0) - 1 : 0));
  gm->permanentEarningFactor = 2;
  ledger->Open(gm->totalMoney, 0);

  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    gm->UpdateMoney();
    benchmark::DoNotOptimize(gm->totalMoney);
  }
  const std::uint64_t allocations = bench::Allocations() - before;
  state.counters["allocs_per_stick"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());

  EventManagerScript::OnMoneyUpdated.Unsubscribe(listener);
  EconomyBoosters::Current = nullptr;
}
BENCHMARK(BM_UpdateMoneyPerStick)->Arg(1)->Arg(3)->Arg(6)->Arg(31);

// Frames while rewards keep counting up (a fresh one every 2 s), so the count-up steps and
// their starts are measured on the per-frame path.
void BM_FrameWithMoneyCountUp(benchmark::State& state) {
  App app;
  GameManager* gm = nullptr;
  app.scenes.Register("GamePlay", [&gm](Scene& s) { gm = &s.CreateObject("GameManager").AddComponent<GameManager>(); });
  app.scenes.LoadNow("GamePlay");
  gm->totalMoney = Money(4.5, MoneyPrefix::B);
  const Money reward(2.5, MoneyPrefix::B);
  // Steady state: one whole count-up has run, so its sequence frame is pooled.
  gm->CoinsAddAmount(reward, 0.0f);
  for (int i = 0; i < 120; ++i) app.Frame(1.0 / 60.0);

  std::int64_t frame = 0;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    if (frame++ % 120 == 0) gm->CoinsAddAmount(reward, 0.0f);
    app.Frame(1.0 / 60.0);
  }
  const std::uint64_t allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(gm->totalMoney);
}
BENCHMARK(BM_FrameWithMoneyCountUp);

}  // namespace
}  // namespace kindling
