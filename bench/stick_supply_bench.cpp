#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "allocation_counter.hpp"
#include "core/game_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "production/aim_point_source.hpp"
#include "production/curve_target.hpp"
#include "production/field_crops_script.hpp"
#include "production/field_manager.hpp"
#include "production/fields_script.hpp"
#include "production/match_script.hpp"
#include "production/reload_box_base.hpp"
#include "scenes/level_instance_builder.hpp"
#include "scenes/levels/level_library.hpp"

namespace kindling {
namespace {

struct AimPoints : AimPointSource {
  std::array<CurveTarget*, 6> aims{};
  SceneObject* from = nullptr;
  int next = 0;
  CurveTarget* GetCurve() override { return aims[static_cast<std::size_t>(next++ % 6)]; }
  const SceneObject* CurveDefaultPosition() const override { return from; }
};

// Frames of the shipped first stick level with the stick supply busy: a take from the match box
// every 20 frames (so the tray keeps refilling), a flying stick thrown every 20 frames and up
// to seven in flight, each landing laying and paying its slot. The figure starts again when it
// is full, so the run never ends.
void BM_FrameWithStickSupply(benchmark::State& state) {
  App app;
  LevelLibrary library(std::string(KINDLING_ASSETS_DIR) + "/levels");
  const LevelTemplate* level = library.Get(33);
  if (!level) {
    state.SkipWithError("level 33 is missing");
    return;
  }
  AimPoints aimPoints;
  std::array<MatchScript*, 7> sticks{};
  FieldsScript* field = nullptr;
  app.scenes.Register("GamePlay", [&](Scene& s) {
    s.CreateObject("GameManager").AddComponent<GameManager>();
    FieldManager& manager = s.CreateObject("FieldManager").AddComponent<FieldManager>();
    field = BuildLevelInstance(*level, s).GetComponent<FieldsScript>();
    manager.fieldsScript = field;
    aimPoints.from = &s.CreateObject("curveDefaultPosition");
    aimPoints.from->transform.SetLocalPosition({0, 6, 8});
    for (CurveTarget*& aim : aimPoints.aims) {
      SceneObject& o = s.CreateObject("aim");
      o.SwitchOff();
      aim = &o.AddComponent<CurveTarget>();
    }
    for (MatchScript*& stick : sticks) {
      SceneObject& o = s.CreateObject("flying stick");
      s.CreateObject("mesh", &o).AddComponent<MeshRenderer>();
      stick = &o.AddComponent<MatchScript>();
      stick->speed = 10;
    }
  });
  app.scenes.LoadNow("GamePlay");
  AimPointSource::Current = &aimPoints;
  for (MatchScript* stick : sticks) stick->OnSpawn();
  FieldCropsScript& figure = *field->fieldCropsScript;
  ReloadBoxBase& box = *field->reloadBoxBase;
  const SceneObject& hand = *aimPoints.from;
  const MeshRenderer* look = figure.singleCrops.front()->GetComponent<MeshRenderer>();

  std::int64_t frame = 0;
  std::size_t nextStick = 0;
  auto step = [&] {
    if (figure.readyMatchIndex >= figure.SlotCount()) {
      figure.readyMatchIndex = 0;
      for (SceneObject* slot : figure.singleCrops) slot->SwitchOff();
    }
    if (frame % 20 == 0) {
      figure.GetTargetStone();
      box.HideStick();
    }
    if (frame % 20 == 10) {
      MatchScript& stick = *sticks[nextStick++ % sticks.size()];
      if (!stick.Object().IsOn()) {
        stick.SetTarget();
        stick.Fire(hand, look);
      }
    }
    ++frame;
    app.Frame(1.0 / 60.0);
    for (MatchScript* stick : sticks) {
      if (stick->Object().IsOn()) stick->CustomUpdate();
    }
  };
  // Steady state: every pool (tweens, calls) has grown to what the cycle needs.
  for (int i = 0; i < 1200; ++i) step();

  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) step();
  const std::uint64_t allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  AimPointSource::Current = nullptr;
}
BENCHMARK(BM_FrameWithStickSupply);

}  // namespace
}  // namespace kindling
