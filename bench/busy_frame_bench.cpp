#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "allocation_counter.hpp"
#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "production/employee_manager.hpp"
#include "render_gl/widget_batch.hpp"
#include "render_gl/world_draw_list.hpp"
#include "scenes/play_run.hpp"
#include "scenes/shipped_services_config.hpp"
#include "render_gl/mesh_library_bounds.hpp"
#include "platform/time/manual_wall_clock.hpp"
#include "platform/time/system_wall_clock.hpp"
#include "shipped_game.hpp"

namespace kindling {
namespace {

// The real game on its largest picture (the last of the level order) with ten workers at
// work, on a phone-sized screen: the state the browser's frame-cost figure is taken in.
struct BusyGame {
  App app;
  ManualWallClock* wall = nullptr;
  std::unique_ptr<PlayRun> run;

  BusyGame() {
    auto clock = std::make_unique<ManualWallClock>(SystemWallClock().Now());
    wall = clock.get();
    app.SetWallClock(std::move(clock));
    run = std::make_unique<PlayRun>(app, wall);
    UseMeshLibraryBounds();
    UseShippedServicesConfig();
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    app.screenSize = {780, 1688};
    auto store = std::make_unique<MemorySettingsStore>();
    store->SetInt("IsFirstTimeStart", 1);
    store->SetInt("CurrentProgressLevel", 32);
    store->SetInt("TotalEmployeeUnlocked", 10);
    store->SetInt("CurrentStickIndex", 90);
    app.SetStore(std::move(store));
    bench::StartShippedGame(app);
    // Until the crew is in and walking its rounds.
    for (int i = 0; i < 60 * 60 && !(EmployeeManager::Instance && EmployeeManager::Instance->activeEmployeeCount == 10); ++i) {
      run->Frame();
    }
    for (int i = 0; i < 6 * 60; ++i) run->Frame();
  }
};

WidgetAtlas FontAtlas() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  WidgetAtlas atlas;
  atlas.Build(std::vector<unsigned char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  return atlas;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

// The game step alone: every component's frame callbacks, tweens, sequences, physics.

void BM_BusyGameStep(benchmark::State& state) {
  BusyGame game;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) game.run->Frame();
  ReportAllocations(state, before);
}
BENCHMARK(BM_BusyGameStep)->Unit(benchmark::kMicrosecond);

// The whole CPU side of a frame: the step, the world's draw list for every camera and the
// widget batch (what is left for the GL back end is sending them). The cameras are the ones
// on screen when the crew is at work.
void BM_BusyFrame(benchmark::State& state) {
  BusyGame game;
  const WidgetAtlas atlas = FontAtlas();
  WidgetBatch widgets;
  // One kept list a camera, as the GL pass keeps them.
  std::vector<std::pair<const Camera*, WorldDrawList>> lists;
  game.app.scenes.ForEachScene([&](Scene& scene) {
    scene.ForEachActiveOf<Camera>([&](const Camera& camera) { lists.emplace_back(&camera, WorldDrawList::OfLibrary()); });
  });
  std::size_t draws = 0;
  std::size_t remade = 0;
  std::size_t vertices = 0;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    game.run->Frame();
    draws = 0;
    remade = 0;
    for (auto& [camera, list] : lists) {
      draws += list.Build(game.app.scenes, *camera);
      remade += list.Remade();
    }
    vertices = widgets.Build(atlas, game.app.scenes, game.app.screenSize).vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  ReportAllocations(state, before);
  state.counters["world_draws"] = static_cast<double>(draws);
  state.counters["renderers_remade"] = static_cast<double>(remade);
  state.counters["widget_vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
