/*
 * Drives the sound and vibration managers inside a small built scene and checks what reaches the
 * recording mixer and haptics. SetUp leaves both switches on, the music running and the records
 * empty, so each test counts just what it causes itself. Time moves only when a test asks for
 * Frames or Seconds, which makes delays and gaps exact to about a frame. Several tests change the
 * stored switches while the scene runs, so they also show that the effects read the store at the
 * moment they play.
 */
#include "core/sound_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "sound_scene_fixture.hpp"
#include "platform/app/automation.hpp"
#include "platform/log/log.hpp"

namespace kindling {
namespace {

using Kind = RecordingHaptics::Kind;
using Pulse = RecordingHaptics::Pulse;

class SoundManagerTest : public testing::SoundSceneTest {
 protected:
  // The switches are stored before the scene loads so that it starts with both on. The records are
  // cleared last, which drops the music's own start; without that, every count of plays would be
  // one too high.
  void SetUp() override {
    SoundSceneTest::SetUp();
    StoreSwitches(1, 1);
    Load();
    Frames(1);  // the panel's first frame starts the music
    ClearRecords();
  }
};

// The expected volume stands for the source, since the fixture gives each source its own. The
// level-up tap is the one effect here that comes from the button click source.
TEST_F(SoundManagerTest, EachEffectPlaysItsClipOnceOnItsSource) {
  const struct {
    const char* what;
    std::function<void(SoundManager&)> call;
    const char* clip;
    float volume;
  } cases[] = {
      {"close", [](SoundManager& s) { s.PlayButtonCloseSound(); }, "close", kMoneyVolume},
      {"money", [](SoundManager& s) { s.PlaySoundMoney(); }, "coin", kMoneyVolume},
      {"stick laid", [](SoundManager& s) { s.PlayRockPlacement(); }, "stick_placed", kMoneyVolume},
      {"pick-up", [](SoundManager& s) { s.PlayPickUp(); }, "pick_up", kMoneyVolume},
      {"level-up", [](SoundManager& s) { s.PlayOnLevelUp(HapticImpact::Light, 5); }, "tap", kButtonClickVolume},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The mixer record is shared by all cases, so it is emptied before each to make a count of
    // exactly one meaningful.
    mixer.ClearRecord();
    c.call(*sound);
    ASSERT_EQ(mixer.PlayCount(), 1u);
    const auto played = mixer.RecentPlays().back();
    EXPECT_EQ(played.clip->Name(), c.clip);
    EXPECT_FLOAT_EQ(played.settings.volume, c.volume);
    EXPECT_FALSE(played.settings.loop);
  }
  // One-shots sound beside the music, which keeps going.
  EXPECT_TRUE(sound->IsMusicPlaying());
}

TEST_F(SoundManagerTest, MusicLoopsQuietlyUntilStopped) {
  sound->StopSounds();
  EXPECT_FALSE(sound->IsMusicPlaying());
  sound->PlaySounds();
  // The start made in SetUp was cleared, so the single entry is the restart just asked for.
  ASSERT_EQ(Played(), (std::vector<std::string>{"music"}));
  const auto played = mixer.RecentPlays().back();
  EXPECT_FLOAT_EQ(played.settings.volume, SoundManager::kMusicVolume);
  EXPECT_TRUE(played.settings.loop);
  Seconds(20);  // longer than the loop
  EXPECT_TRUE(sound->IsMusicPlaying());
  sound->StopSounds();
  EXPECT_FALSE(sound->IsMusicPlaying());
}

// Lengths are cut to whole milliseconds, so 4.9 gives 4 and 0.5 gives 0, which plays nothing. A
// length too large for an int is held at INT_MAX, and unknown notification numbers give no pulse.
TEST_F(SoundManagerTest, VibrationsTakeTheirLengthAndPulsesTheirKind) {
  const struct {
    const char* what;
    std::function<void()> call;
    std::vector<Pulse> expected;
  } cases[] = {
      {"tap buzz ignores its value", [&] { sound->PlayVibration(40); }, {{Kind::Vibration, 5}}},
      {"2 ms", [&] { vibrations->vibration(2.0f, HapticImpact::Heavy); }, {{Kind::Vibration, 2}}},
      {"truncated, not rounded", [&] { vibrations->vibration(4.9f); }, {{Kind::Vibration, 4}}},
      {"under a millisecond", [&] { vibrations->vibration(0.5f); }, {}},
      {"negative", [&] { vibrations->vibration(-3.0f); }, {}},
      {"not a number", [&] { vibrations->vibration(std::numeric_limits<float>::quiet_NaN()); }, {}},
      {"beyond an int", [&] { vibrations->vibration(1e20f); }, {{Kind::Vibration, INT_MAX}}},
      {"impact", [&] { vibrations->ImpactClick(HapticImpact::Medium); }, {{Kind::Impact, 1}}},
      {"notification", [&] { vibrations->NotificationClick(2); }, {{Kind::Notification, 2}}},
      {"no such notification", [&] { vibrations->NotificationClick(3); }, {}},
      {"negative notification", [&] { vibrations->NotificationClick(-1); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    haptics.Clear();
    c.call();
    std::vector<Pulse> got = haptics.Recent();
    // The time of a pulse depends on when the case ran, so it is zeroed to match the expected
    // pulses, which name only kind and value.
    for (Pulse& p : got) p.realTime = 0;
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_TRUE(Log::Contains("no haptic notification number 3"));
}

TEST_F(SoundManagerTest, LevelUpPulsesStartAfterASecondAndOverlapWhenTwoRewardsCome) {
  const double start = app.clock.RealTime();
  sound->PlayOnLevelUp(HapticImpact::Light, 5);
  Seconds(0.25);
  sound->PlayOnLevelUp(HapticImpact::Medium, 8);
  Seconds(0.7);
  // 0.95 s have passed since the first reward, just short of its first pulse at 1 s.
  EXPECT_EQ(haptics.Count(), 0u);
  Seconds(3);

  // Each reward's pulses start 1 s after it and follow 0.1 s apart, interleaved.
  std::vector<double> light, medium;
  // The two rewards use different impacts, so the value sorts the mixed pulses back into their own
  // series: 0 is Light and the rest are Medium.
  for (const Pulse& p : haptics.Recent()) {
    ASSERT_EQ(p.kind, Kind::Impact);
    (p.value == 0 ? light : medium).push_back(p.realTime - start);
  }
  ASSERT_EQ(light.size(), 5u);
  ASSERT_EQ(medium.size(), 8u);
  // A pulse can only come on a frame, so it may be late by a part of one; the tolerance of one and
  // a half frames is 25 ms.
  for (std::size_t i = 0; i < light.size(); ++i) EXPECT_NEAR(light[i], 1.0 + 0.1 * static_cast<double>(i), 1.5 * kFrame);
  for (std::size_t i = 0; i < medium.size(); ++i) EXPECT_NEAR(medium[i], 1.25 + 0.1 * static_cast<double>(i), 1.5 * kFrame);
  // The second series starts near 1.25 s while the first runs until about 1.4 s, so a new reward
  // neither cancels nor delays the earlier one.
  EXPECT_LT(medium.front(), light.back());
}

TEST_F(SoundManagerTest, LevelUpPulsesHoldWhileTheGameIsFrozenAndEndWithTheManager) {
  sound->PlayOnLevelUp(HapticImpact::Light, 5);
  // Frames go on while game time stands still, so two seconds pass here without using up any of
  // the one-second delay.
  app.clock.SetTimeScale(0);  // a full-screen ad
  Seconds(2);
  EXPECT_EQ(haptics.Count(), 0u);
  app.clock.SetTimeScale(1);
  Seconds(1.15);
  // After 1.15 s of game time the pulses at 1.0 and 1.1 have come and the one at 1.2 has not.
  // Switching the object off then drops the remaining three.
  EXPECT_EQ(haptics.Count(), 2u);
  sound->Object().SwitchOff();
  Seconds(1);
  EXPECT_EQ(haptics.Count(), 2u);
}

TEST_F(SoundManagerTest, EachEffectReadsItsSwitchWhenItPlays) {
  // With both switches on this would give five plays and nine pulses: five from the level-up and
  // one from each of the four vibration calls. The two seconds at the end let the level-up pulses,
  // due between 1.0 and 1.4 s, arrive before they are counted.
  const auto everything = [&] {
    sound->PlayButtonCloseSound();
    sound->PlaySoundMoney();
    sound->PlayRockPlacement();
    sound->PlayPickUp();
    sound->PlayOnLevelUp(HapticImpact::Light, 5);
    sound->PlayVibration(5);
    vibrations->vibration(5);
    vibrations->ImpactClick(HapticImpact::Light);
    vibrations->NotificationClick(0);
    Seconds(2);
  };
  const struct {
    int sounds, vibration;
    std::size_t plays, pulses;
  } cases[] = {
      {0, 1, 0, 9},
      {1, 0, 5, 0},
      {0, 0, 0, 0},
      {2, 2, 0, 0},  // only exactly 1 is on, for the level-up pulses too
      {-1, 7, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Sounds " << c.sounds << ", Vibration " << c.vibration);
    // The scene is not loaded again between cases, so a manager that remembered its switches from
    // the start would fail here.
    StoreSwitches(c.sounds, c.vibration);
    ClearRecords();
    everything();
    EXPECT_EQ(mixer.PlayCount(), c.plays);
    EXPECT_EQ(haptics.Count(), c.pulses);
  }
}

TEST_F(SoundManagerTest, AFinaleSoundRepeatsNoFasterThanItsGapEachOnItsOwn) {
  // A stick lit every 0.05 s for a second: a crackle at most every 0.12 s, the rocket's
  // launch beside it untouched, nothing with sound off.
  for (int sounds : {1, 0}) {
    SCOPED_TRACE(sounds);
    StoreSwitches(sounds, 0);
    ClearRecords();
    // No frame passes between the launch and the first crackle. If the sounds shared one gap, that
    // crackle would be lost and the count would fall to 6.
    sound->PlayFinale(FinaleSound::RocketLaunch);
    // Calls come at 0, 0.05, 0.10 and 0.15 s and so on. The one at 0.10 is still inside the 0.12 s
    // gap, so calls 0, 3, 6 up to 18 play, which makes seven.
    for (int i = 0; i < 20; ++i) {
      sound->PlayFinale(FinaleSound::Crackle);
      Frames(3);
    }
    const std::vector<std::string> played = Played();
    const auto crackles = std::count(played.begin(), played.end(), "crackle");
    const auto launches = std::count(played.begin(), played.end(), "rocket_launch");
    if (sounds == 1) {
      EXPECT_EQ(crackles, 7);  // every third call: 0.15 s apart at three frames a call
      EXPECT_EQ(launches, 1);
    } else {
      EXPECT_TRUE(played.empty());
    }
  }
}

// The two managers treat a second copy in opposite ways: the newest sound manager becomes the
// instance, while the first vibration manager stays it.
TEST_F(SoundManagerTest, InstancesNewestSoundManagerAndFirstVibrationManager) {
  SceneObject& later = scene->CreateObject("LaterManagers");
  SoundManager& newer = later.AddComponent<SoundManager>();
  vibrationManager& second = later.AddComponent<vibrationManager>();
  scene->Awaken(later);
  EXPECT_EQ(SoundManager::instance, &newer);
  EXPECT_EQ(vibrationManager::instance, vibrations);
  EXPECT_FALSE(later.IsDestroyed());  // the newer sound manager on it must live
  // The later manager was added without any sources, and it reports the missing wiring in the log
  // instead of failing.
  EXPECT_TRUE(Log::Contains("SoundManager: not set with the scene: buttonClickSource"));

  Destroy(later);
  Frames(1);
  // Only the address is compared, as the object may be gone by now. What the instance becomes
  // instead is left open.
  EXPECT_NE(SoundManager::instance, &newer);  // never left pointing at a destroyed one
  EXPECT_EQ(vibrationManager::instance, vibrations);
  (void)second;

  // The vibrations pointer must not be used after this. TearDown unloads the scenes once more, so
  // a repeated unload has to be harmless.
  app.scenes.UnloadAll();
  EXPECT_EQ(vibrationManager::instance, nullptr);
}

TEST_F(SoundManagerTest, DescribesItselfInTheStateDump) {
  Automation automation(app, nullptr);
  const nlohmann::json state = automation.State();
  const nlohmann::json& s = state.at("SoundManager");
  EXPECT_EQ(s.at("isInstance"), true);
  EXPECT_EQ(s.at("soundOn"), true);
  EXPECT_EQ(s.at("musicPlaying"), true);
  EXPECT_EQ(s.at("moneySource"), "MoneySource");
  EXPECT_EQ(s.at("gameSound"), "music");
  EXPECT_EQ(s.at("rockPlacement"), "stick_placed");
  EXPECT_NEAR(s.at("_wait").get<double>(), 0.1, 1e-6);
  EXPECT_EQ(state.at("vibrationManager").at("vibrationOn"), true);
  // The button image was built with another sprite name, so "sound_on" shows that the panel has
  // set it from the stored switch.
  EXPECT_EQ(state.at("SettingsScript").at("soundImage"), "sound_on");
  EXPECT_EQ(state.at("SettingsScript").at("Sounds"), 1);
}

}  // namespace
}  // namespace kindling
