/*
 * Drives the settings panel's two switches through scenes built by the shared fixture, checking
 * four results together: the stored integers, the sprites on the buttons, the music and the haptic
 * pulses. The store outlives a scene, so a state set in one load has to show again in the next.
 * The panel does its first work on a frame, not while the scene loads, which is why each test
 * plays a frame before it reads anything the panel sets up.
 */
#include "core/settings_script.hpp"

#include <gtest/gtest.h>

#include "sound_scene_fixture.hpp"
#include "platform/app/automation.hpp"

namespace kindling {
namespace {

using SettingsScriptTest = testing::SoundSceneTest;

TEST_F(SettingsScriptTest, FreshInstallIsSilentUntilThePanelFirstRunsThenSwitchesBothOn) {
  panelStartsOn = false;
  Load();
  Frames(2);
  // With the panel switched off, two frames pass and nothing writes the defaults, so the keys are
  // absent rather than zero.
  for (const char* key : {"Sounds", "Vibration", "FirstSettings"}) EXPECT_FALSE(Store().HasKey(key)) << key;
  sound->PlayButtonCloseSound();
  sound->PlaySoundMoney();
  sound->PlayRockPlacement();
  sound->PlayPickUp();
  sound->PlayOnLevelUp(HapticImpact::Light, 5);
  sound->PlayVibration(5);
  vibrations->vibration(5);
  // Level-up pulses start a second after the call, so the wait has to outlast that delay before a
  // count of zero means anything.
  Seconds(2);
  EXPECT_EQ(mixer.PlayCount(), 0u);
  EXPECT_EQ(haptics.Count(), 0u);
  EXPECT_FALSE(sound->IsMusicPlaying());

  panel->Object().SwitchOn();
  Frames(1);
  // Written and saved: a restart reads the same.
  const std::vector<std::pair<std::string, StoredValue>> saved{{"FirstSettings", 1}, {"Sounds", 1}, {"Vibration", 1}};
  EXPECT_EQ(Store().SavedEntries(), saved);
  EXPECT_TRUE(sound->IsMusicPlaying());
  EXPECT_EQ(Played(), (std::vector<std::string>{"music"}));
  EXPECT_EQ(SoundSprite(), "sound_on");
  EXPECT_EQ(VibrationSprite(), "vibration_on");
  sound->PlayPickUp();
  sound->PlayVibration(5);
  // Two plays: the music start and the pick-up.
  EXPECT_EQ(mixer.PlayCount(), 2u);
  EXPECT_EQ(haptics.Count(), 1u);
}

TEST_F(SettingsScriptTest, SwitchButtonsTurnSoundAndVibrationOffAndOnAndSaveAtOnce) {
  Load();
  Frames(1);
  Automation automation(app, nullptr);
  // The panel's first frame has already saved the defaults, so saves are counted from here.
  const std::size_t savesBefore = Store().SaveCount();

  ASSERT_EQ(automation.Execute("press SoundSwitch"), "");
  EXPECT_EQ(Store().GetInt("Sounds"), 0);
  EXPECT_EQ(SoundSprite(), "sound_off");
  EXPECT_FALSE(sound->IsMusicPlaying());
  ClearRecords();
  sound->PlaySoundMoney();
  sound->PlayVibration(5);  // vibration is its own switch
  EXPECT_EQ(mixer.PlayCount(), 0u);
  EXPECT_EQ(haptics.Count(), 1u);

  ASSERT_EQ(automation.Execute("press VibrationSwitch"), "");
  EXPECT_EQ(Store().GetInt("Vibration"), 0);
  EXPECT_EQ(VibrationSprite(), "vibration_off");
  vibrations->vibration(5);
  EXPECT_EQ(haptics.Count(), 1u);
  // One save for each press, made at once and not left for a later pause or exit.
  EXPECT_EQ(Store().SaveCount(), savesBefore + 2);
  const std::vector<std::pair<std::string, StoredValue>> saved{{"FirstSettings", 1}, {"Sounds", 0}, {"Vibration", 0}};
  EXPECT_EQ(Store().SavedEntries(), saved);

  ASSERT_EQ(automation.Execute("press SoundSwitch"), "");
  ASSERT_EQ(automation.Execute("press VibrationSwitch"), "");
  EXPECT_EQ(Store().GetInt("Sounds"), 1);
  EXPECT_EQ(Store().GetInt("Vibration"), 1);
  EXPECT_EQ(SoundSprite(), "sound_on");
  EXPECT_EQ(VibrationSprite(), "vibration_on");
  EXPECT_TRUE(sound->IsMusicPlaying());
  // The records were cleared after the first press, so this one start can't be the music that
  // began with the scene.
  EXPECT_EQ(mixer.RecentPlaysOf("music"), 1);  // started again from the switch
}

TEST_F(SettingsScriptTest, SwitchedOffStaysOffOnTheNextLevel) {
  Load();
  Frames(1);
  panel->SetSound();
  panel->SetVibration();
  // Forgets the first scene's music start; the zero play count at the end is then about the second
  // load alone.
  ClearRecords();

  Load();  // the next level rebuilds the scene
  Frames(1);
  // The mark left by the first run keeps the second panel from writing both switches back to 1.
  EXPECT_EQ(Store().GetInt("FirstSettings"), 1);
  EXPECT_EQ(Store().GetInt("Sounds"), 0);
  EXPECT_EQ(Store().GetInt("Vibration"), 0);
  EXPECT_EQ(SoundSprite(), "sound_off");
  EXPECT_EQ(VibrationSprite(), "vibration_off");
  EXPECT_FALSE(sound->IsMusicPlaying());
  EXPECT_EQ(mixer.PlayCount(), 0u);
}

TEST_F(SettingsScriptTest, AnOddStoredValueShowsOffAndTheSwitchTurnsItOn) {
  // On means exactly 1. A switch that merely tested for nonzero would show 2 and -1 as on, and the
  // first press would then turn them off instead of storing 1.
  for (int odd : {2, -1}) {
    SCOPED_TRACE(odd);
    // Stored before the load so that the new panel reads it; in the second round this also
    // replaces the 1s left by the first.
    StoreSwitches(odd, odd);
    ClearRecords();
    Load();
    Frames(1);
    EXPECT_EQ(SoundSprite(), "sound_off");
    EXPECT_EQ(VibrationSprite(), "vibration_off");
    EXPECT_FALSE(sound->IsMusicPlaying());

    panel->SetSound();
    panel->SetVibration();
    EXPECT_EQ(Store().GetInt("Sounds"), 1);
    EXPECT_EQ(Store().GetInt("Vibration"), 1);
    EXPECT_EQ(SoundSprite(), "sound_on");
    EXPECT_TRUE(sound->IsMusicPlaying());
  }
}

TEST_F(SettingsScriptTest, APanelWithoutASoundManagerOrWidgetsStillKeepsTheSwitches) {
  // Nothing but the panel component: its images, buttons and sprites stay unset, and no sound
  // manager exists to start or stop music.
  app.scenes.Register("Bare", [](Scene& s) { s.CreateObject("SettingsPanel").AddComponent<SettingsScript>(); });
  ASSERT_TRUE(app.scenes.LoadNow("Bare"));
  Frames(1);
  SettingsScript* bare = app.scenes.Active()->FindComponent<SettingsScript>();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(SoundManager::instance, nullptr);
  // The check is static and needs no panel pointer; it is true here because the first frame stored
  // the defaults.
  EXPECT_TRUE(SettingsScript::IsSoundOn());
  bare->SetSound();
  EXPECT_FALSE(SettingsScript::IsSoundOn());
}

}  // namespace
}  // namespace kindling
