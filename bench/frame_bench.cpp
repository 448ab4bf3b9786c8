/*
 * Measures what one app frame costs over a scene full of small moving components, as time per
 * object and heap allocations per frame.
 */
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "platform/app/app.hpp"

namespace kindling {
namespace {

// A typical small behaviour: walks its object a little every frame.
struct Walker : Component {
  float speed = 1.0f;
  void OnFrame() override {
    Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vec3{speed * App::Current().clock.DeltaTime(), 0, 0});
    // Going back to 0 keeps x bounded however many iterations run.
    if (t.LocalPosition().x > 10.0f) t.SetLocalPosition(t.LocalPosition().WithX(0.0f));
  }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  App app;
  app.scenes.Register("Bench", [objects](Scene& s) {
    // Speeds take seven values, 0.5 to 6.5, so the walkers don't all wrap on the same frame.
    for (int i = 0; i < objects; ++i) s.CreateObject("walker").AddComponent<Walker>().speed = 0.5f + i % 7;
  });
  app.scenes.LoadNow("Bench");
  for (int i = 0; i < 120; ++i) app.Frame(1.0 / 60.0);  // steady state

  // Read after the warm-up, so building the scene isn't counted.
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) app.Frame(1.0 / 60.0);
  const std::uint64_t allocations = bench::Allocations() - before;

  const double frames = static_cast<double>(state.iterations());
  // The inverted rate is seconds divided by frames times objects: 1000 objects in a 50 µs frame
  // give 50e-9.
  state.counters["ns_per_object"] =
      benchmark::Counter(frames * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_FrameOf1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
