#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "platform/app/app.hpp"
#include "platform/math/vec.hpp"
#include "platform/random/random.hpp"
#include "smoke_run.hpp"

namespace kindling {
namespace {

// The floor the game's headless speed is measured against: ten walkers at 60 frames a second,
// each stepping toward its target and taking a new one on arrival, with no engine around them.
// A whole game run's game seconds per wall second divided into this one's says how much the
// engine and the game cost over the bare work of moving a crew.
void BM_WalkFloorTenWalkersAlone(benchmark::State& state) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr float kSpeed = 2.5f;
  const double gameSeconds = bench::Span(3600.0, 1.0);
  const auto frames = static_cast<long>(gameSeconds * 60.0);
  struct Walker {
    Vec3 position;
    Vec3 target;
  };
  Random random(5);
  auto pick = [&random] { return Vec3{random.Range(-5.0f, 5.0f), 0.0f, random.Range(-2.0f, 18.0f)}; };
  std::array<Walker, 10> crew{};
  for (Walker& w : crew) w = {pick(), pick()};
  double wallSeconds = 0;
  double played = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame) {
      for (Walker& w : crew) {
        const Vec3 toTarget = w.target - w.position;
        const float distance = toTarget.Length();
        const float step = kSpeed * kFrame;
        if (distance <= step) {
          w.position = w.target;
          w.target = pick();
        } else {
          w.position += toTarget * (step / distance);
        }
      }
      benchmark::DoNotOptimize(crew);
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    played += gameSeconds;
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? played / wallSeconds : 0.0;
}
BENCHMARK(BM_WalkFloorTenWalkersAlone)->Unit(benchmark::kMillisecond);

// The same walk as a component of a scene object, so the engine's own share of a frame (the
// clock, the frame lists, transforms) shows beside the bare loop's.
struct EngineWalker : Component {
  Vec3 target;
  Random* random = nullptr;
  void OnFrame() override {
    Transform& t = GetTransform();
    const Vec3 toTarget = target - t.Position();
    const float distance = toTarget.Length();
    const float step = 2.5f * App::Current().clock.DeltaTime();
    if (distance <= step) {
      t.SetPosition(target);
      target = {random->Range(-5.0f, 5.0f), 0.0f, random->Range(-2.0f, 18.0f)};
    } else {
      t.SetPosition(t.Position() + toTarget * (step / distance));
    }
  }
};

void BM_WalkFloorTenWalkersInTheEngine(benchmark::State& state) {
  const double gameSeconds = bench::Span(600.0, 1.0);
  const auto frames = static_cast<long>(gameSeconds * 60.0);
  App app;
  Random random(5);
  app.scenes.Register("Bench", [&random](Scene& s) {
    for (int i = 0; i < 10; ++i) {
      auto& w = s.CreateObject("walker").AddComponent<EngineWalker>();
      w.random = &random;
    }
  });
  app.scenes.LoadNow("Bench");
  double wallSeconds = 0;
  double played = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame) app.Frame(1.0 / 60.0);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    played += gameSeconds;
  }
  state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? played / wallSeconds : 0.0;
}
BENCHMARK(BM_WalkFloorTenWalkersInTheEngine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kindling
