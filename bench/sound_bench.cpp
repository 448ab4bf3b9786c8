/*
 * Measures what sound and vibration cost: the per-frame work of playing effects over music, a
 * timed pulse sequence, and synthesising the samples. The two frame benchmarks share
 * BuildSoundScene, which wires a SoundManager to its sources and clips and starts it; they then
 * run frames unmeasured until lists and pools have grown, and read the allocation counter after
 * that. The synthesis benchmarks need no app and call the sample makers directly.
 */
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "core/settings_script.hpp"
#include "core/sound_manager.hpp"
#include "core/synth_clips.hpp"
#include "platform/app/app.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/haptics.hpp"
#include "platform/audio/recording_haptics.hpp"

namespace kindling {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Returns a manager that lives in the app's scene, so the reference is good only while that scene
// stays loaded. The scene function fills the local pointer by reference, so LoadNow has to run it
// before the pointer is used below.
SoundManager& BuildSoundScene(App& app) {
  // Stored before the scene loads, so a component that reads them on creation finds both on.
  app.Store().SetInt(SettingsScript::kSoundsKey, 1);
  app.Store().SetInt(SettingsScript::kVibrationKey, 1);
  SoundManager* manager = nullptr;
  app.scenes.Register("GamePlay", [&manager](Scene& s) {
    SceneObject& o = s.CreateObject("SoundManager");
    manager = &o.AddComponent<SoundManager>();
    manager->buttonClickSource = &s.CreateObject("ButtonClickSource", &o).AddComponent<AudioSource>();
    manager->moneySource = &s.CreateObject("MoneySource", &o).AddComponent<AudioSource>();
    manager->gameMusicSound = &s.CreateObject("MusicSource", &o).AddComponent<AudioSource>();
    manager->tapSound = SynthClips::Tap();
    manager->moneySound = SynthClips::Coin();
    manager->rockPlacement = SynthClips::StickPlaced();
    manager->pickUpSound = SynthClips::PickUp();
    manager->closeButtonSound = SynthClips::Close();
    manager->gameSound = SynthClips::MusicLoop();
  });
  app.scenes.LoadNow("GamePlay");
  manager->PlaySounds();
  return *manager;
}

// A busy level: every frame a worker picks a stick up and another lays one, over the music.
void BM_StickSoundsPerFrame(benchmark::State& state) {
  App app;
  SoundManager& sound = BuildSoundScene(app);
  for (int i = 0; i < 120; ++i) {  // steady state: voice lists have grown to their size
    sound.PlayPickUp();
    sound.PlayRockPlacement();
    app.Frame(kFrame);
  }
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    sound.PlayPickUp();
    sound.PlayRockPlacement();
    app.Frame(kFrame);
  }
  const std::uint64_t allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StickSoundsPerFrame);

// A level-up reward every two seconds: the tap sound and eight pulses on a timed sequence.
void BM_FrameWithLevelUpPulses(benchmark::State& state) {
  App app;
  SoundManager& sound = BuildSoundScene(app);
  RecordingHaptics haptics;
  // The recorder is a local that dies before app does, which is why the last line of the benchmark
  // takes it out again.
  Haptics::SetCurrent(&haptics);
  sound.PlayOnLevelUp(HapticImpact::Light, 8);
  for (int i = 0; i < 180; ++i) app.Frame(kFrame);  // one whole sequence ran: its frame is pooled

  std::int64_t frame = 0;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) {
    // At 60 frames a second 120 frames are two seconds: sequences start on iterations 0, 120, 240
    // and so on, and their cost is averaged over the quiet frames between.
    if (frame++ % 120 == 0) sound.PlayOnLevelUp(HapticImpact::Light, 8);
    app.Frame(kFrame);
  }
  const std::uint64_t allocations = bench::Allocations() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  Haptics::SetCurrent(nullptr);
}
BENCHMARK(BM_FrameWithLevelUpPulses);

// Made once per run on first use; this is the start-up cost.
void BM_SynthesiseMusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SynthClips::MusicLoopSamples());
}
BENCHMARK(BM_SynthesiseMusicLoop)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEffects(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(SynthClips::TapSamples());
    benchmark::DoNotOptimize(SynthClips::CoinSamples());
    benchmark::DoNotOptimize(SynthClips::StickPlacedSamples());
    benchmark::DoNotOptimize(SynthClips::PickUpSamples());
    benchmark::DoNotOptimize(SynthClips::CloseSamples());
  }
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kindling
