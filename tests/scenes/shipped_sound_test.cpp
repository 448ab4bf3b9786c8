/*
 * Plays the game through automation commands and checks which music, effects and vibrations it
 * asks for. Counts come from the automation state, and single effects are looked up by name on the
 * mixer. The mixer and the haptics recorder are installed globally before the first scene loads,
 * so sounds made during startup are caught as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/load_scene.hpp"
#include "core/preferences.hpp"
#include "platform/app/app.hpp"
#include "platform/app/automation.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/haptics.hpp"
#include "platform/audio/recording_haptics.hpp"
#include "scenes/game_scenes.hpp"

namespace kindling {
namespace {

// The shipped game as a player meets it, heard through the automation state: the null mixer
// and the recorder stand in for the speaker and the vibrator.
class ShippedSound : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Instance() = Preferences{};
    LoadScene::AbLoaded = false;
    Audio::SetMixer(&mixer);
    Haptics::SetCurrent(&haptics);
    RegisterGameScenes(app.scenes);
    Preferences::Instance().gdpr_accepted = 1;  // consent was answered on an earlier start
    app.scenes.LoadNow(kStartSceneName);
    ASSERT_TRUE(Run("wait-scene GamePlay 10").is_null());
  }
  // The order matters: the scenes are unloaded while the mixer and recorder are still installed,
  // and the global pointers are cleared before those two members are destroyed.
  void TearDown() override {
    app.scenes.UnloadAll();
    Audio::SetMixer(nullptr);
    Haptics::SetCurrent(nullptr);
    LoadScene::AbLoaded = false;
  }
  // A command that succeeds without output gives a null JSON value, which is why `SetUp` tests the
  // wait with `is_null`.
  nlohmann::json Run(const std::string& line) {
    const std::string out = automation.Execute(line);
    return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
  }
  std::uint64_t Played() { return Run("state AudioMixer")["AudioMixer"]["played"].get<std::uint64_t>(); }
  std::string Music() { return Run("state AudioMixer")["AudioMixer"]["music"].get<std::string>(); }
  std::uint64_t Pulses() { return Run("state Haptics")["Haptics"]["pulses"].get<std::uint64_t>(); }

  // Declared before `app`, so the mixer and the recorder are destroyed after it.
  NullAudioMixer mixer;
  RecordingHaptics haptics;
  App app;
  Automation automation{app, nullptr};
};

TEST_F(ShippedSound, AFirstStartPlaysTheMusicAndAWorkerIsHeardTakingAndLayingSticks) {
  EXPECT_EQ(Music(), "music");
  Run("advance 20");
  EXPECT_GT(mixer.RecentPlaysOf("pick_up"), 0);
  EXPECT_GT(mixer.RecentPlaysOf("stick_placed"), 0);
  EXPECT_GE(Played(), 2u);
}

TEST_F(ShippedSound, TheSettingsSwitchesSilenceEffectsMusicAndVibrations) {
  Run("press settingButton");
  Run("press settingPanelCloseButton");
  // Taken before vibration is switched off. The equal count at the end therefore also covers
  // reopening the panel, both switches and the second close.
  const std::uint64_t pulses = Pulses();
  EXPECT_GT(pulses, 0u) << "closing a panel buzzes";

  Run("press settingButton");
  Run("press soundButton");
  Run("press vibrationButton");
  EXPECT_EQ(Music(), "");
  Run("press settingPanelCloseButton");
  // Read after the panel has closed, so the following 20 seconds of play are measured on their
  // own.
  const std::uint64_t played = Played();
  Run("advance 20");
  EXPECT_EQ(Played(), played);
  EXPECT_EQ(Pulses(), pulses);

  Run("press settingButton");
  Run("press soundButton");
  EXPECT_EQ(Music(), "music");
}

}  // namespace
}  // namespace kindling
