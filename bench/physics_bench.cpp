/*
 * Times one physics step and one raycast over a synthetic level. Each benchmark builds its own App
 * and loads the level before the timed loop, so setup stays out of the figures. The argument
 * scales one count, workers for the step and slots for the ray, while the other stays fixed.
 */
#include <benchmark/benchmark.h>

#include "platform/app/app.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace kindling {
namespace {

// A level as the game has it: `bodies` walking workers, a few trigger points and a field of
// plain colliders (slots, ground) that bodies never test against.
void BuildLevel(App& app, int bodies, int plain) {
  app.scenes.Register("Level", [bodies, plain](Scene& s) {
    for (int i = 0; i < 8; ++i) {
      SceneObject& t = s.CreateObject("point");
      t.transform.SetLocalPosition({static_cast<float>(i * 3), 0, 0});
      t.AddComponent<BoxCollider>().isTrigger = true;
    }
    for (int i = 0; i < bodies; ++i) {
      SceneObject& b = s.CreateObject("worker");
      // Rows hold 24 workers, and the integer division picks the row: worker 199 stands at x 7, z
      // 4, still short of the slots, which begin at z 5.
      b.transform.SetLocalPosition({static_cast<float>(i % 24), 0, static_cast<float>(i / 24) * 0.5f});
      b.AddComponent<SphereCollider>().isBody = true;
    }
    for (int i = 0; i < plain; ++i) {
      SceneObject& p = s.CreateObject("slot");
      p.layer = 3;
      p.transform.SetLocalPosition({static_cast<float>(i % 40) * 0.5f, 0, 5.0f + static_cast<float>(i / 40) * 0.5f});
      p.AddComponent<BoxCollider>().size = {0.4f, 0.1f, 0.4f};
    }
  });
  app.scenes.LoadNow("Level");
}

void BM_PhysicsStep(benchmark::State& state) {
  App app;
  BuildLevel(app, static_cast<int>(state.range(0)), 1000);
  for (auto _ : state) app.physics.Step(app.scenes);
  state.SetItemsProcessed(state.iterations());
  state.counters["contacts"] = static_cast<double>(app.physics.ContactCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(50)->Arg(200);

void BM_Raycast(benchmark::State& state) {
  App app;
  BuildLevel(app, 50, static_cast<int>(state.range(0)));
  // This points down at column 10, row 2 of the slot grid, which is slot 90, so even the field of
  // 100 has it.
  const Ray down{{5, 10, 6}, {0, -1, 0}};
  for (auto _ : state) benchmark::DoNotOptimize(app.physics.Raycast(down, 600, 1 << 3));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace kindling
