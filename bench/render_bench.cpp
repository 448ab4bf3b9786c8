/*
 * Times two CPU jobs of drawing: turning a scene's widgets into vertices, and working out limb
 * matrices for animated characters. The first builds a font atlas, loads the showcase scene, runs
 * ten app frames and then rebuilds one batch over and over, reporting vertex count and heap
 * allocations per build beside the time. The second has no scene at all and evaluates poses from a
 * state name and a running time.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "allocation_counter.hpp"
#include "platform/app/app.hpp"
#include "render_gl/character_pose.hpp"
#include "render_gl/render_showcase.hpp"
#include "render_gl/widget_batch.hpp"

namespace kindling {
namespace {

// The CPU side of the widget pass for a full screen (money panel, bars, three upgrade
// buttons, labels, a world pop-up) on a phone-sized framebuffer.
void BM_WidgetBatchOfAFullScreen(benchmark::State& state) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  WidgetAtlas atlas;
  atlas.Build(std::vector<unsigned char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  App app;
  app.screenSize = {780, 1688};
  RegisterRenderShowcase(app.scenes);
  app.scenes.LoadNow(kRenderShowcaseScene);
  for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60.0);
  // Built once before counting starts, so growth of the batch's buffers on first use stays out of
  // allocs_per_frame.
  WidgetBatch batch;
  batch.Build(atlas, app.scenes, app.screenSize);

  std::size_t vertices = 0;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    vertices = batch.Build(atlas, app.scenes, app.screenSize).vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WidgetBatchOfAFullScreen)->Unit(benchmark::kMicrosecond);

// Ten workers' limbs for one frame.
void BM_PosesOfTenWorkers(benchmark::State& state) {
  // Walk and Idle stand twice to make ten; the time is shared, so both copies evaluate the same
  // pose.
  const char* states[] = {"Walk", "HoldWalk", "Idle", "Drop", "Cheering", "Excited", "SambaDance", "GangamStyle", "Walk", "Idle"};
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (const char* s : states) {
      const CharacterPose pose = CharacterPose::Evaluate(s, t);
      for (int p = 0; p < static_cast<int>(CharacterPart::kCount); ++p) {
        benchmark::DoNotOptimize(pose.PartMatrix(static_cast<CharacterPart>(p)));
      }
    }
  }
}
BENCHMARK(BM_PosesOfTenWorkers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
