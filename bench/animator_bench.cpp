/*
 * Times Play and Advance for 100 and 1000 animators. Loading the scene fills the list, then the
 * loop drives the animators directly without running app frames, so other per-frame work stays out
 * of the figure.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/app/app.hpp"

namespace kindling {
namespace {

// A crew of walking characters, two layers each, footstep events in the walk.
void BM_AnimatorAdvance(benchmark::State& state) {
  App app;
  // Borrowed pointers: the scene owns the animators and must stay loaded while the loop runs.
  std::vector<Animator*> animators;
  const int count = static_cast<int>(state.range(0));
  app.scenes.Register("Crew", [&](Scene& s) {
    for (int i = 0; i < count; ++i) {
      Animator& a = s.CreateObject("worker").AddComponent<Animator>();
      for (int layer = 0; layer < 2; ++layer) {
        a.AddState(layer, "Idle", 2.0f);
        a.AddState(layer, "Walk", 0.8f);
        a.AddState(layer, "HoldWalk", 0.8f);
        a.AddState(layer, "Drop", 0.4f, false);
      }
      a.AddEvent(0, "Walk", 0.2f, "PlaceFoot1");
      a.AddEvent(0, "Walk", 0.6f, "PlaceFoot2");
      a.AddBool("StartWave");
      a.Play("Walk", 0);
      animators.push_back(&a);
    }
  });
  app.scenes.LoadNow("Crew");
  for (auto _ : state) {
    for (Animator* a : animators) {
      a->Play("Walk", 0);
      a->Advance(1.0f / 60.0f);
    }
  }
  // Counts one item per animator per pass: 10 passes over 1000 animators make 10,000.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorAdvance)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace kindling
