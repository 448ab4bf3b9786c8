/*
 * Measures the tween engine under two loads: many endless tweens stepped together, and short ones
 * made and finished all the time. Both step app.tweens by hand with their own Clock instead of
 * running app frames, and warm up for 60 steps before counting allocations.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.hpp"
#include "platform/app/app.hpp"

namespace kindling {
namespace {

// Workers and sticks moving at once: position tweens that never end, stepped once a frame.
void BM_StepPositionTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  App app;
  Scene scene{"bench"};
  for (int i = 0; i < count; ++i) {
    SceneObject& o = scene.CreateObject("mover");
    scene.Awaken(o);
    // Targets form a grid 50 wide with mixed durations and eases: mover 123 goes to x 23, z 2 in
    // 0.9 s with OutBounce.
    app.tweens.MoveTo(o.transform, {static_cast<float>(i % 50), 0, static_cast<float>(i / 50)}, 0.5f + (i % 7) * 0.1f)
        .SetEase(i % 2 ? Ease::OutBounce : Ease::OutQuad)
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([] {});
  }
  Clock clock;
  for (int i = 0; i < 60; ++i) {  // steady state
    clock.BeginFrame(1.0 / 60.0);
    app.tweens.Step(clock);
  }

  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    clock.BeginFrame(1.0 / 60.0);
    app.tweens.Step(clock);
  }
  const std::uint64_t allocations = bench::Allocations() - before;

  const double steps = static_cast<double>(state.iterations());
  // An inverted rate is time per tween: 1000 tweens over 2000 steps in 0.02 s is 100 million a
  // second, so 10 ns each.
  state.counters["ns_per_tween"] =
      benchmark::Counter(steps * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}
BENCHMARK(BM_StepPositionTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Short tweens made and finished all the time (pop-ups, stick bounces): the pool recycles.
void BM_ChurnShortTweens(benchmark::State& state) {
  App app;
  Scene scene{"bench"};
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 100; ++i) {
    objects.push_back(&scene.CreateObject("stick"));
    scene.Awaken(*objects.back());
  }
  Clock clock;
  std::size_t next = 0;
  auto frame = [&] {
    for (int i = 0; i < 10; ++i) {
      // Ten objects a frame out of 100 means one comes round again after ten frames, about 0.17 s,
      // when its 0.1 s tween is over.
      SceneObject& o = *objects[next++ % objects.size()];
      app.tweens.ScaleTo(o.transform, 1.4f, 0.1f).SetEase(Ease::OutBounce);
    }
    clock.BeginFrame(1.0 / 60.0);
    app.tweens.Step(clock);
  };
  for (int i = 0; i < 60; ++i) frame();

  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / state.iterations();
}
BENCHMARK(BM_ChurnShortTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
