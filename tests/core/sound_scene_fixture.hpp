/*
 * Builds a gameplay scene in code and records the sounds and haptic pulses it causes, for tests to
 * derive from. SetUp installs the recorders and registers the scene, but nothing is built until a
 * test calls Load, so stored switches and panelStartsOn have to be set before that. Load then
 * fills the pointers the tests work with. Time advances through Frames and Seconds, and the
 * results are read from mixer and haptics or through Played.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_script.hpp"
#include "core/sound_manager.hpp"
#include "core/synth_clips.hpp"
#include "core/vibration_manager.hpp"
#include "platform/app/app.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/haptics.hpp"
#include "platform/audio/recording_haptics.hpp"
#include "platform/store/memory_settings_store.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/canvas.hpp"
#include "platform/widgets/image.hpp"

namespace kindling::testing {

// A gameplay scene as a builder would wire it: the sound manager with its four sources and
// the synthesised clips, the haptics manager, and a settings panel with two switch buttons.
// Each source has its own volume, so a recorded play tells which source played it.
class SoundSceneTest : public ::testing::Test {
 protected:
  // These two are shared with the tests that check which source played. The volumes given in Build
  // must all stay different, or a recorded play no longer points to one source.
  static constexpr float kButtonClickVolume = 0.7f;
  static constexpr float kMoneyVolume = 0.9f;
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Audio::SetMixer(&mixer);
    Haptics::SetCurrent(&haptics);
    // Registering only stores the builder; Build runs when Load asks for the scene, and by then
    // the mixer and haptics above are in place.
    app.scenes.Register("GamePlay", [this](Scene& s) { Build(s); });
  }
  void TearDown() override {
    // The scene goes first, while its components can still reach the recorders. The global
    // pointers are cleared after that because the recorders die with the fixture.
    app.scenes.UnloadAll();
    Audio::SetMixer(nullptr);
    Haptics::SetCurrent(nullptr);
  }

  void Build(Scene& s) {
    SceneObject& soundObject = s.CreateObject("SoundManager");
    // Each source gets a child object of its own under the sound manager's object, and its name is
    // what the state dump shows.
    const auto source = [&](const char* name, float volume) {
      AudioSource& a = s.CreateObject(name, &soundObject).AddComponent<AudioSource>();
      a.volume = volume;
      return &a;
    };
    SoundManager& sound = soundObject.AddComponent<SoundManager>();
    sound.buttonClickSource = source("ButtonClickSource", kButtonClickVolume);
    sound.moneySource = source("MoneySource", kMoneyVolume);
    sound.moneySource2 = source("MoneySource2", 0.8f);
    sound.gameMusicSound = source("MusicSource", 1.0f);
    sound.tapSound = SynthClips::Tap();
    sound.moneySound = SynthClips::Coin();
    sound.rockPlacement = SynthClips::StickPlaced();
    sound.pickUpSound = SynthClips::PickUp();
    sound.closeButtonSound = SynthClips::Close();
    sound.gameSound = SynthClips::MusicLoop();
    sound.finaleSource = source("FinaleSource", 0.6f);
    // The place in this list matters: the tests ask for FinaleSound::Crackle and
    // FinaleSound::RocketLaunch and expect the clips named "crackle" and "rocket_launch".
    sound.finaleSounds = {SynthClips::MatchStrike(), SynthClips::FireCatch(),    SynthClips::Crackle(),
                          SynthClips::CandleLit(),   SynthClips::RocketLaunch(), SynthClips::RocketBurst(),
                          SynthClips::Confetti()};

    s.CreateObject("VibrationManager").AddComponent<vibrationManager>();

    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& panelObject = s.CreateObject("SettingsPanel", &canvas);
    // Read while the scene is built, so changing the flag after Load has no effect on this scene.
    panelObject.SetOn(panelStartsOn);
    SettingsScript& panel = panelObject.AddComponent<SettingsScript>();
    // Image and button are references to the panel's own pointers, so each call wires one switch
    // directly into the panel.
    const auto switchButton = [&](const char* name, Image*& image, Button*& button) {
      SceneObject& o = s.CreateObject(name, &panelObject);
      image = &o.AddComponent<Image>();
      // A marker that matches none of the on and off sprites, so a test can tell whether the panel
      // has replaced it.
      image->sprite = "as authored";
      button = &o.AddComponent<Button>();
    };
    switchButton("SoundSwitch", panel.soundImage, panel.soundButton);
    switchButton("VibrationSwitch", panel.vibrationImage, panel.vibrationButton);
    panel.soundOnSprite = "sound_on";
    panel.soundOffSprite = "sound_off";
    panel.vibrationOnSprite = "vibration_on";
    panel.vibrationOffSprite = "vibration_off";
    sound.settings = &panel;
  }

  // A failed ASSERT leaves only this method, not the test that called it, so later steps may still
  // meet null pointers. The pointers belong to the scene and hold until it is unloaded.
  void Load() {
    ASSERT_TRUE(app.scenes.LoadNow("GamePlay"));
    scene = app.scenes.Active();
    sound = SoundManager::instance;
    vibrations = vibrationManager::instance;
    panel = scene->FindComponent<SettingsScript>(true);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(vibrations, nullptr);
    ASSERT_NE(panel, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Frame(kFrame);
  }
  // Rounds to the nearest whole frame, so 0.25 s is 15 frames and 1.15 s is 69. Without the half,
  // a quotient a hair under 42 would be cut to 41.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  // The cast is unchecked and holds only as long as the app keeps its settings in a
  // MemorySettingsStore.
  MemorySettingsStore& Store() { return static_cast<MemorySettingsStore&>(app.Store()); }
  // Stores the numbers as given, so tests can also try values such as 2 or -1 that are neither on
  // nor off.
  void StoreSwitches(int sounds, int vibration) {
    Store().SetInt("FirstSettings", 1);
    Store().SetInt("Sounds", sounds);
    Store().SetInt("Vibration", vibration);
  }
  const std::string& SoundSprite() const { return panel->soundImage->sprite; }
  const std::string& VibrationSprite() const { return panel->vibrationImage->sprite; }
  // Clip names of the starts recorded since the last ClearRecord, music included.
  std::vector<std::string> Played() const {
    // Names stay in the order the clips started and repeats are kept, so a test can count them.
    std::vector<std::string> names;
    for (const auto& p : mixer.RecentPlays()) names.push_back(p.clip->Name());
    return names;
  }
  void ClearRecords() {
    mixer.ClearRecord();
    haptics.Clear();
  }

  // Both recorders are declared before app and are therefore destroyed after it, so the app does
  // not outlive what it plays into.
  NullAudioMixer mixer;  // follows the app's real time
  RecordingHaptics haptics;
  bool panelStartsOn = true;
  App app;
  // Null until Load fills them; the fixture owns none of these four.
  Scene* scene = nullptr;
  SoundManager* sound = nullptr;
  vibrationManager* vibrations = nullptr;
  SettingsScript* panel = nullptr;
};

}  // namespace kindling::testing
